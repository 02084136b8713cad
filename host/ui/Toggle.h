#pragma once

#include "host/engine/Object.h"
#include "host/ui/Selectable.h"

namespace host {

class ToggleGroup;

// An on/off switch. Outside a group every set raises its events, even to the
// state it already has; inside a group only real changes do, and the group
// keeps its rule (see ToggleGroup). A tap flips it.
//
// Events of a set: the value-changed event with the new state, then the
// toggle-on or toggle-off event.
class Toggle : public Selectable {
public:
    UIEvent<bool> onValueChanged;
    UIEvent<> onToggleOn;
    UIEvent<> onToggleOff;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    // Joins `group` (null: leaves its group). Joining while on turns the
    // group's other toggles off.
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const { return _group.Get(); }

protected:
    void OnClicked() override { SetIsOn(!_isOn); }
    void OnDestroy() override;

private:
    friend class ToggleGroup;

    void Set(bool on, bool notify);
    void Notify();

    bool _isOn = false;
    Ref<ToggleGroup> _group;
};

} // namespace host

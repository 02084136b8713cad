#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"

#include <vector>

namespace host {

class Toggle;

// Toggles of which at most one is on. Unless switching all off is allowed,
// exactly one stays on: turning the only one off is refused, and the group
// turns its first toggle on when it starts (or when the rule is set) with
// none on.
class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    // Setting it off enforces the rule at once.
    void SetAllowSwitchOff(bool allow);

    // Live members in the order they joined.
    std::vector<Toggle*> Toggles() const;
    Toggle* FirstOn() const;
    bool AnyTogglesOn() const { return FirstOn() != nullptr; }

    // With exactly one enforced: none on turns the first on; several on keeps
    // the first and turns the others off (with their events).
    void EnsureValidState();

protected:
    void Start() override { EnsureValidState(); }

private:
    friend class Toggle;

    void Join(Toggle& toggle);
    void Leave(Toggle& toggle);
    // Turns every other member off (with events when notify).
    void TurnOthersOff(const Toggle& keep, bool notify);

    std::vector<Ref<Toggle>> _toggles;
    bool _allowSwitchOff = false;
};

} // namespace host

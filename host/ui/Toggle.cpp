/*
 * Changes a toggle's state, alone or under its group's rule, and raises the matching events. Both
 * setters end in Set, which has the group turn the others off or refuses to turn off the last one
 * on. The new state is stored before any listener runs.
 */
#include "host/ui/Toggle.h"

#include "host/ui/ToggleGroup.h"

namespace host {

void Toggle::SetIsOn(bool on)
{
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    Set(on, false);
}

void Toggle::Set(bool on, bool notify)
{
    ToggleGroup* group = _group.Get();
    if (group == nullptr) {
        _isOn = on;
        if (notify) {
            Notify();
        }
        return;
    }
    if (on == _isOn) {
        return;
    }
    if (on) {
        // Set first, so listeners of a toggle being turned off already find this one on.
        _isOn = true;
        group->TurnOthersOff(*this, notify);
    } else {
        bool anotherOn = false;
        for (Toggle* member : group->Toggles()) {
            anotherOn = anotherOn || (member != this && member->IsOn());
        }
        if (!group->AllowSwitchOff() && !anotherOn) {
            return;
        }
        _isOn = false;
    }
    if (notify) {
        Notify();
    }
}

void Toggle::Notify()
{
    // Copied because a listener may flip the toggle again; both events of this change still report
    // the same state.
    const bool on = _isOn;
    onValueChanged.Invoke(on);
    if (on) {
        onToggleOn.Invoke();
    } else {
        onToggleOff.Invoke();
    }
}

void Toggle::SetGroup(ToggleGroup* group)
{
    if (ToggleGroup* old = _group.Get(); old != nullptr) {
        old->Leave(*this);
    }
    // Linked before joining, because the group counts only members whose Group() points back to
    // it.
    _group = Ref<ToggleGroup>(group);
    if (group == nullptr) {
        return;
    }
    group->Join(*this);
    if (_isOn) {
        group->TurnOthersOff(*this, true);
    }
}

void Toggle::OnDestroy()
{
    if (ToggleGroup* group = _group.Get(); group != nullptr) {
        group->Leave(*this);
    }
}

} // namespace host

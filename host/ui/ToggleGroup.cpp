/*
 * Keeps the weak member list of a toggle group and enforces its rule on which toggles are on.
 * Toggles enter and leave through their own SetGroup. Entries that no longer resolve are skipped
 * when listing members and erased at the next join or leave.
 */
#include "host/ui/ToggleGroup.h"

#include "host/ui/Toggle.h"

#include <algorithm>

namespace host {

void ToggleGroup::SetAllowSwitchOff(bool allow)
{
    _allowSwitchOff = allow;
    if (!allow) {
        EnsureValidState();
    }
}

std::vector<Toggle*> ToggleGroup::Toggles() const
{
    std::vector<Toggle*> members;
    for (const auto& ref : _toggles) {
        if (Toggle* toggle = ref.Get(); toggle != nullptr && toggle->Group() == this) {
            members.push_back(toggle);
        }
    }
    return members;
}

Toggle* ToggleGroup::FirstOn() const
{
    for (Toggle* toggle : Toggles()) {
        if (toggle->IsOn()) {
            return toggle;
        }
    }
    return nullptr;
}

void ToggleGroup::EnsureValidState()
{
    if (_allowSwitchOff) {
        return;
    }
    const auto members = Toggles();
    if (members.empty()) {
        return;
    }
    if (Toggle* first = FirstOn(); first != nullptr) {
        TurnOthersOff(*first, true);
    } else {
        members.front()->SetIsOn(true);
    }
}

void ToggleGroup::Join(Toggle& toggle)
{
    // Erasing the toggle's own entry first prevents duplicates; joining again moves it to the end.
    std::erase_if(_toggles, [&](const Ref<Toggle>& ref) { return !ref || ref.Get() == &toggle; });
    _toggles.emplace_back(toggle);
}

void ToggleGroup::Leave(Toggle& toggle)
{
    std::erase_if(_toggles, [&](const Ref<Toggle>& ref) { return !ref || ref.Get() == &toggle; });
}

void ToggleGroup::TurnOthersOff(const Toggle& keep, bool notify)
{
    // Toggles() returns a separate vector, so a listener that joins or leaves the group does not
    // disturb this loop.
    for (Toggle* toggle : Toggles()) {
        // Tested at each turn, since an earlier listener may already have turned this one off.
        if (toggle != &keep && toggle->IsOn()) {
            toggle->_isOn = false;
            if (notify) {
                toggle->Notify();
            }
        }
    }
}

} // namespace host

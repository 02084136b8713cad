/*
 * Writes a dropdown's state to the log: the new index when the selection changes, and the option
 * texts on request.
 */
#include "src/ui/DropdownTime.h"

#include "host/engine/Log.h"
#include "host/ui/Dropdown.h"

#include <stdexcept>
#include <string>

namespace prankcall {

namespace {

host::Dropdown& Checked(const host::Ref<host::Dropdown>& dropdown)
{
    host::Dropdown* live = dropdown.Get();
    if (live == nullptr) {
        throw std::logic_error("DropdownTime has no mP_Dropdown");
    }
    return *live;
}

} // namespace

void DropdownTime::Start()
{
    host::Dropdown& dropdown = Checked(mP_Dropdown);
    // The listener checks the reference again at each change, since the dropdown seen in Start may
    // be gone by then.
    dropdown.onValueChanged.AddListener([this](int) { DropdownValueChanged(Checked(mP_Dropdown)); });
}

void DropdownTime::DropdownValueChanged(const host::Dropdown& change)
{
    host::Log::Info("Value: " + std::to_string(change.Value()));
}

void DropdownTime::ShowValue()
{
    std::string options = "[";
    for (const std::string& option : Checked(mP_Dropdown).Options()) {
        // A length above 1 means text already follows the bracket: A and B give [A, B].
        options += (options.size() > 1 ? ", " : "") + option;
    }
    host::Log::Info("Item Text: " + options + "]");
}

} // namespace prankcall

#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"

namespace host {
class Dropdown;
}

namespace prankcall {

// Logs the selected index of its dropdown on every change.
class DropdownTime : public host::Component {
public:
    // Editor value.
    host::Ref<host::Dropdown> mP_Dropdown;

    void DropdownValueChanged(const host::Dropdown& change);
    // Logs the dropdown's option texts.
    void ShowValue();

protected:
    void Start() override;
};

} // namespace prankcall

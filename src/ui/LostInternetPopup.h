#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"

namespace host {
class UIPopup;
}

namespace prankcall {

// The lost-internet popup: its first button opens the device's network
// settings. The button does not close it; the screen registry hides it when
// the connection returns.
class LostInternetPopup : public host::Component {
protected:
    void Start() override;

private:
    host::Ref<host::UIPopup> _ref;
};

} // namespace prankcall

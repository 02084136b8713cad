#pragma once

#include "host/engine/Component.h"

namespace prankcall {

// Opens the settings popup from the button it sits on; the template binds the
// button's click to OnClick.
class SettingButton : public host::Component {
public:
    // Remembers which ad to bring back when the popup closes (a banner when
    // one is up, else the rectangle ad), then pushes a fresh settings popup.
    void OnClick();
};

} // namespace prankcall

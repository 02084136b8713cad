#pragma once

#include "host/engine/Object.h"
#include "src/screens/extras/BackgroundGrid.h"

namespace host {
class Button;
class UIPopup;
} // namespace host

namespace prankcall {

// The background picker popup, "SelectBackGroundUIPopup". It reads the
// catalogue once, when it first starts; every show reloads the grid from the
// top. With the bridge's reload-ad switch on, the rectangle ad shows while it
// is up and the banner comes back when it closes.
class BackGroundSelectUIPopop : public BackgroundGrid {
public:
    // Editor field.
    host::Ref<host::Button> closeButton;

    host::Ref<host::UIPopup> popupRef;

protected:
    void Start() override;
};

} // namespace prankcall

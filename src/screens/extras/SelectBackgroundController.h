#pragma once

#include "host/engine/Object.h"
#include "src/screens/extras/BackgroundGrid.h"

namespace host {
class Button;
class UIView;
} // namespace host

namespace prankcall {

// The background picker screen: the same grid as the popup, on a view, with
// a back button that returns to the home screen.
class SelectBackgroundController : public BackgroundGrid {
public:
    // Editor field.
    host::Ref<host::Button> backButton;

    host::Ref<host::UIView> _viewRef;

protected:
    void Start() override;
};

} // namespace prankcall

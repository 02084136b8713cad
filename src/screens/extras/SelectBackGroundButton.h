#pragma once

#include "host/engine/Component.h"

namespace prankcall {

// Opens the background picker popup; a scene binds a button's click to OnClick.
class SelectBackGroundButton : public host::Component {
public:
    void OnClick();
};

} // namespace prankcall

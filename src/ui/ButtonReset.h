#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"

namespace host {
class Button;
}

namespace prankcall {

// Its button reloads the active scene, so the scene's objects are made anew.
class ButtonReset : public host::Component {
public:
    // Editor value.
    host::Ref<host::Button> openGunViewButton;

protected:
    void Start() override;
};

} // namespace prankcall

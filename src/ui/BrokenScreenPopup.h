#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"

namespace host {
class Button;
class UIPopup;
} // namespace host

namespace prankcall {

// A popup closed by its close button.
class BrokenScreenPopup : public host::Component {
public:
    // Editor value.
    host::Ref<host::Button> closeButton;

protected:
    void Start() override;

private:
    host::Ref<host::UIPopup> popupRef;
};

} // namespace prankcall

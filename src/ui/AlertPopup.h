#pragma once

#include "src/ui/CommonMessagePopup.h"

#include <functional>

namespace host {
class Button;
class UIPopup;
} // namespace host

namespace prankcall {

// A message popup with confirm and cancel; both close it, confirm also runs
// the actions the caller added.
class AlertPopup : public CommonMessagePopup {
public:
    // Editor values.
    host::Ref<host::Button> confirmButton;
    host::Ref<host::Button> cancelButton;

    // Adds one more action to the confirm button; each call adds another.
    void SetConfirmButton(std::function<void()> actionOnconfirm);

protected:
    void Start() override;

private:
    host::Ref<host::UIPopup> _popupRef;
};

} // namespace prankcall

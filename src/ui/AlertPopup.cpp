/*
 * Makes both buttons of a message popup hide it and lets callers attach more actions to confirm.
 * Both buttons are required, and Checked reports a missing one by its field name.
 */
#include "src/ui/AlertPopup.h"

#include "host/engine/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/UIPopup.h"
#include "src/ui/PopupLookup.h"

#include <stdexcept>

namespace prankcall {

namespace {

host::Button& Checked(const host::Ref<host::Button>& button, const char* field)
{
    host::Button* live = button.Get();
    if (live == nullptr) {
        throw std::logic_error(std::string("AlertPopup has no ") + field);
    }
    return *live;
}

} // namespace

void AlertPopup::Start()
{
    _popupRef = host::Ref<host::UIPopup>(&PopupOf(GetGameObject(), "AlertPopup"));
    // Captures the popup reference by value and not the component, so the listener depends only on
    // whether the popup still lives.
    auto hide = [popup = _popupRef] {
        if (host::UIPopup* live = popup.Get()) {
            live->Hide();
        }
    };
    Checked(cancelButton, "cancelButton").onPointerUp.AddListener(hide);
    Checked(confirmButton, "confirmButton").onPointerUp.AddListener(hide);
}

void AlertPopup::SetConfirmButton(std::function<void()> actionOnconfirm)
{
    // Refused here because an empty std::function would throw only later, when the button is
    // released.
    if (!actionOnconfirm) {
        throw std::invalid_argument("AlertPopup::SetConfirmButton needs an action");
    }
    Checked(confirmButton, "confirmButton").onPointerUp.AddListener(std::move(actionOnconfirm));
}

} // namespace prankcall

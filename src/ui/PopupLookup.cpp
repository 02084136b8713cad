/*
 * Lets popup components find their surroundings: one search climbs from an object to its popup,
 * the other descends from the popup to a button.
 */
#include "src/ui/PopupLookup.h"

#include "host/engine/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/UIPopup.h"

#include <stdexcept>
#include <string>

namespace prankcall {

host::UIPopup& PopupOf(host::GameObject& object, const char* who)
{
    // Starts at the object itself and stops at the first match, so the nearest of several nested
    // popups wins.
    for (host::GameObject* at = &object; at != nullptr; at = at->Parent()) {
        if (auto* popup = at->GetComponent<host::UIPopup>()) {
            return *popup;
        }
    }
    throw std::logic_error(std::string(who) + " on '" + object.Name() + "' sits on no popup");
}

host::Button& FirstButtonOf(host::UIPopup& popup, const char* who)
{
    auto* button = popup.GetGameObject().GetComponentInChildren<host::Button>(true);
    if (button == nullptr) {
        throw std::logic_error(std::string(who) + ": popup '" + popup.PopupName() + "' has no button");
    }
    return *button;
}

} // namespace prankcall

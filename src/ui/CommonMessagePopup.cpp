/*
 * Shows a message popup chosen by name, with its title and text given as localisation keys.
 * ShowMessagePopup fetches the popup, hands both keys to the two setters and only then pushes it
 * on a popup stack. An unassigned label stops a setter with an exception.
 */
#include "src/ui/CommonMessagePopup.h"

#include "host/engine/GameObject.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/Text.h"
#include "host/ui/UIPopup.h"
#include "src/ui/PopupStackRegistry.h"

#include <stdexcept>

namespace prankcall {

namespace {

// The field name goes into the exception text, so a failed setter tells which editor reference is
// empty.
host::Text& Label(const host::Ref<host::Text>& label, const char* field)
{
    host::Text* text = label.Get();
    if (text == nullptr) {
        throw std::logic_error(std::string("CommonMessagePopup has no ") + field);
    }
    return *text;
}

} // namespace

void CommonMessagePopup::SetTitleTermKey(const std::string& key)
{
    Label(_titleLocalize, "_titleLocalize").SetTerm(key);
}

void CommonMessagePopup::SetMessageTermKey(const std::string& key)
{
    Label(_messageLocalize, "_messageLocalize").SetTerm(key);
}

void CommonMessagePopup::ShowMessagePopup(const AdsHelper::MessagePopupRequest& request)
{
    const host::Ref<host::UIPopup> popup = host::PopupCatalogue::Get(std::string(request.popupName));
    if (!popup) {
        return;
    }
    auto* message = popup->GetGameObject().GetComponentInChildren<CommonMessagePopup>(true);
    if (message == nullptr) {
        throw std::logic_error("popup '" + std::string(request.popupName) + "' has no CommonMessagePopup");
    }
    // Both terms are set before the push, because KeepCurrent shows the popup during it.
    message->SetTitleTermKey(std::string(request.titleTerm));
    message->SetMessageTermKey(std::string(request.messageTerm));
    PopupStackRegistry::AddPopupToStack(popup, KeepCurrent {}, request.baseSortingOrder, request.stackName);
}

} // namespace prankcall

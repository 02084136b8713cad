/*
 * Builds the object trees of six popups in code and registers one builder for each under its
 * catalogue name. The builders share one order: create the root inactive, put the popup component
 * on it, add the parts and the controller, fill in the references, and activate the root last, so
 * that no part is active in the hierarchy before the tree is complete. The scenario runner finds
 * parts by object name, so renaming one breaks the scenario lines that address it.
 */
#include "app/Popups.h"

#include "app/TemplateParts.h"
#include "host/engine/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/Text.h"
#include "host/ui/UIPopup.h"
#include "src/bridge/AdsHelper.h"
#include "src/core/GameConstants.h"
#include "src/ui/AlertPopup.h"
#include "src/ui/CommonMessagePopup.h"
#include "src/ui/LostInternetPopup.h"
#include "src/ui/PopupStackRegistry.h"
#include "src/ui/RatePopup.h"
#include "src/ui/ReloadPopup.h"

#include <string>

namespace prankcall {

namespace {

using host::GameObject;

using templates::PopupHideDuration;
using templates::PopupShowDuration;

// The loading popup's fade, in seconds.
constexpr double LoadingFadeDuration = 0.15;

// Returns the popup component so that a builder can still wire something to it, as
// BuildCommonMessage does with its OK button.
host::UIPopup& MakePopup(GameObject& root, bool hideOnBack, double showDuration, double hideDuration)
{
    auto& popup = templates::PopupOn(root, showDuration, hideDuration);
    popup.HideOnBackButton = hideOnBack;
    return popup;
}

host::Text& MakeText(const std::string& name, GameObject& parent, const std::string& text = {})
{
    auto& label = templates::TextObject(name, parent);
    // Without a text the label stays as TextObject made it, which is how the titles and messages
    // filled in elsewhere are left.
    if (!text.empty()) {
        label.SetText(text);
    }
    return label;
}

// The caption is a child object named "label". It is made for an empty caption too, since
// BuildReload needs the child to be there.
host::Button& MakeButton(const std::string& name, GameObject& parent, const std::string& label)
{
    auto& button = templates::ButtonObject(name, parent);
    MakeText("label", button.GetGameObject(), label);
    return button;
}

GameObject& BuildLostInternet(GameObject* parent)
{
    auto& root = GameObject::CreateInactive(std::string(GameConstants::POPUP_LOST_INTERNET_NAME), parent);
    // Stays up until the connection returns: the back key does not close it.
    MakePopup(root, false, PopupShowDuration, PopupHideDuration);
    MakeText("title", root, "No Internet Connection");
    MakeText("message", root, "Please check your network connection and try again.");
    MakeButton("settingButton", root, "Settings");
    // The controller is added once the title, message and button exist, and is given no references
    // here.
    root.AddComponent<LostInternetPopup>();
    root.SetActive(true);
    return root;
}

GameObject& BuildMiniLoading(GameObject* parent)
{
    auto& root = GameObject::CreateInactive(std::string(GameConstants::POPUP_MINILOADING_NAME), parent);
    // The template has no button and the back key does not close it, so whoever shows this popup
    // also has to hide it. Both fades use the short loading duration instead of the usual popup
    // durations.
    MakePopup(root, false, LoadingFadeDuration, LoadingFadeDuration);
    GameObject::Create("spinner", &root).AddComponent<host::Image>();
    MakeText("loadingText", root, "Loading...");
    root.SetActive(true);
    return root;
}

GameObject& BuildCommonMessage(GameObject* parent)
{
    auto& root = GameObject::CreateInactive(std::string(GameConstants::COMMON_POPUP_NAME), parent);
    auto& popup = MakePopup(root, true, PopupShowDuration, PopupHideDuration);
    auto& message = root.AddComponent<CommonMessagePopup>();
    message._titleLocalize = host::Ref<host::Text>(&MakeText("_titleLocalize", root));
    message._messageLocalize = host::Ref<host::Text>(&MakeText("_messageLocalize", root));
    // The template's own close setting: its one button hides it.
    MakeButton("okButton", root, "OK").onClick.AddListener([self = host::Ref<host::UIPopup>(&popup)] {
        // The listener holds a Ref and not the popup itself, so a click that comes after the popup
        // is gone finds null and does nothing.
        if (host::UIPopup* live = self.Get()) {
            live->Hide();
        }
    });
    root.SetActive(true);
    return root;
}

GameObject& BuildAlert(GameObject* parent)
{
    auto& root = GameObject::CreateInactive(std::string(GameConstants::POPUP_ALERT_NAME), parent);
    MakePopup(root, true, PopupShowDuration, PopupHideDuration);
    auto& alert = root.AddComponent<AlertPopup>();
    alert._titleLocalize = host::Ref<host::Text>(&MakeText("_titleLocalize", root));
    alert._messageLocalize = host::Ref<host::Text>(&MakeText("_messageLocalize", root));
    // The two buttons get no listener here; they are handed to AlertPopup through its fields, so
    // what a click does is left to that class.
    alert.confirmButton = host::Ref<host::Button>(&MakeButton("confirmButton", root, "OK"));
    alert.cancelButton = host::Ref<host::Button>(&MakeButton("cancelButton", root, "Cancel"));
    root.SetActive(true);
    return root;
}

GameObject& BuildReload(GameObject* parent)
{
    auto& root = GameObject::CreateInactive(std::string(GameConstants::POPUP_RELOAD_NAME), parent);
    MakePopup(root, true, PopupShowDuration, PopupHideDuration);
    auto& reload = root.AddComponent<ReloadPopup>();
    reload._titleLocalize = host::Ref<host::Text>(&MakeText("_titleLocalize", root));
    reload._messageLocalize = host::Ref<host::Text>(&MakeText("_messageLocalize", root));
    reload.imageItem = host::Ref<host::Image>(&GameObject::Create("imageItem", &root).AddComponent<host::Image>());
    auto& button = MakeButton("reloadButton", root, "");
    // MakeButton returns the button and not its caption, so the caption is fetched back by the
    // child's name. The result is used unchecked: the name here and the one in MakeButton have to
    // change together.
    reload._buttonLocalize = host::Ref<host::Text>(button.GetGameObject().Find("label")->GetComponent<host::Text>());
    root.SetActive(true);
    return root;
}

// Builds five star buttons, each with a "starObject" image of its own. The images enter
// starObjects in the order of the indices that the clicks report, so entry 2 belongs to "star2";
// the two orders have to stay the same.
GameObject& BuildRate(GameObject* parent)
{
    constexpr int StarCount = 5;
    auto& root = GameObject::CreateInactive(std::string(GameConstants::POPUP_RATE_NAME), parent);
    MakePopup(root, true, PopupShowDuration, PopupHideDuration);
    MakeText("title", root, "Rate us");
    // The popup's first button.
    MakeButton("confirmButton", root, "Rate");
    auto& close = MakeButton("closeButton", root, "Later");
    auto& stars = GameObject::Create("stars", &root);
    auto& thanks = GameObject::Create("showThankyou", &root);
    MakeText("message", thanks, "Thank you for your feedback!");
    // The thank-you part starts inactive and stays so when the root is activated, until something
    // activates it through the reference below.
    thanks.SetActive(false);

    auto& rate = root.AddComponent<RatePopup>();
    rate.closeButton = host::Ref<host::Button>(&close);
    rate.showThankyou = host::Ref<GameObject>(&thanks);
    for (int i = 0; i < StarCount; ++i) {
        auto& star = MakeButton("star" + std::to_string(i), stars, "");
        auto& lit = GameObject::Create("starObject", &star.GetGameObject());
        // Keeps the image out of pointer hit tests, so the star button under it stays the target
        // of a tap.
        lit.AddComponent<host::Image>().raycastTarget = false;
        rate.starObjects.emplace_back(&lit);
        // The index is copied into each listener, so the stars report 0 to 4. A captured reference
        // to the loop variable would be dangling by the time of a click.
        star.onClick.AddListener([rate = host::Ref<RatePopup>(&rate), i] {
            if (RatePopup* live = rate.Get()) {
                live->OnClickStar(i);
            }
        });
    }
    root.SetActive(true);
    return root;
}

} // namespace

void RegisterCommonPopups()
{
    // The names registered here are the same constants that the builders give their root objects,
    // so the catalogue name and the object name agree.
    host::PopupCatalogue::Register(std::string(GameConstants::POPUP_LOST_INTERNET_NAME), BuildLostInternet);
    host::PopupCatalogue::Register(std::string(GameConstants::POPUP_MINILOADING_NAME), BuildMiniLoading);
    host::PopupCatalogue::Register(std::string(GameConstants::COMMON_POPUP_NAME), BuildCommonMessage);
    host::PopupCatalogue::Register(std::string(GameConstants::POPUP_ALERT_NAME), BuildAlert);
    host::PopupCatalogue::Register(std::string(GameConstants::POPUP_RELOAD_NAME), BuildReload);
    host::PopupCatalogue::Register(std::string(GameConstants::POPUP_RATE_NAME), BuildRate);
    PopupStackRegistry::InstallPopupValidation();
    AdsHelper::SetMessagePopupPresenter(&CommonMessagePopup::ShowMessagePopup);
}

} // namespace prankcall

/*
 * Builds the settings popup and the language popup and registers both builders by name. Each
 * builder creates an inactive root, adds the controls, connects them to the popup's component and
 * activates the root at the end. Button listeners hold a Ref to the component they call and check
 * it when they run, so they do nothing if it yields null. The language popup also links itself to
 * the chat, so that its lists can be measured again after a change of language.
 */
#include "app/SettingsPopups.h"

#include "app/MessageScreen.h"
#include "app/TemplateParts.h"
#include "host/engine/GameObject.h"
#include "host/localization/LanguageSelector.h"
#include "host/localization/Localization.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "host/ui/ToggleGroup.h"
#include "host/ui/UIPopup.h"
#include "src/core/GameConstants.h"
#include "src/ui/LocalizationPopup.h"
#include "src/ui/SettingPopup.h"

#include <string>

namespace prankcall {

namespace {

using host::GameObject;

using templates::PopupOn;

void MakeLabel(GameObject& parent, const std::string& text)
{
    GameObject::Create("label", &parent).AddComponent<host::Text>().SetText(text);
}

// Returns the button without a listener; the caller either adds one or hands the button to a
// component.
host::Button& MakeButton(const std::string& name, GameObject& parent, const std::string& label)
{
    auto& button = templates::ButtonObject(name, parent);
    MakeLabel(button.GetGameObject(), label);
    return button;
}

// Puts the picture and the toggle on one object and makes that picture the toggle's target
// graphic. The toggle belongs to no group until the caller sets one.
host::Toggle& MakeToggle(const std::string& name, GameObject& parent, const std::string& label)
{
    auto& object = GameObject::Create(name, &parent);
    auto& image = object.AddComponent<host::Image>();
    auto& toggle = object.AddComponent<host::Toggle>();
    toggle.targetGraphic = host::Ref<host::Image>(&image);
    MakeLabel(object, label);
    return toggle;
}

GameObject& BuildSettingPopup(GameObject* parent)
{
    auto& root = GameObject::CreateInactive(std::string(GameConstants::POPUP_SETTING_NAME), parent);
    PopupOn(root);
    GameObject::Create("title", &root).AddComponent<host::Text>().SetText("Settings");
    auto& settings = root.AddComponent<SettingPopup>();
    // This button gets no listener here, unlike the language popup's close button: SettingPopup
    // receives the reference, as it does for the three toggles.
    settings.closeButton = host::Ref<host::Button>(&MakeButton("closeButton", root, "X"));
    settings.soundToggle = host::Ref<host::Toggle>(&MakeToggle("soundToggle", root, "Sound"));
    settings.vibrationToggle = host::Ref<host::Toggle>(&MakeToggle("vibrationToggle", root, "Vibration"));
    settings.flashToggle = host::Ref<host::Toggle>(&MakeToggle("flashToggle", root, "Flash"));
    // The listeners below copy this Ref. They outlive this function, so capturing the local by
    // reference would leave them with a dangling one.
    const host::Ref<SettingPopup> self(&settings);
    MakeButton("languageButton", root, "Language").onClick.AddListener([self] {
        if (SettingPopup* live = self.Get()) {
            live->OpenLanguagePopup();
        }
    });
    MakeButton("rateUsButton", root, "Rate us").onClick.AddListener([self] {
        if (SettingPopup* live = self.Get()) {
            live->OpenRateUsPopup();
        }
    });
    // Comes after the references and listeners are in place, so nothing that runs on activation
    // meets a half-built popup.
    root.SetActive(true);
    return root;
}

GameObject& BuildLanguagePopup(GameObject* parent)
{
    auto& root = GameObject::CreateInactive(std::string(GameConstants::LANGUAGE_POPUP), parent);
    auto& popup = PopupOn(root);
    GameObject::Create("title", &root).AddComponent<host::Text>().SetText("Language");
    auto& group = root.AddComponent<host::ToggleGroup>();
    auto& languages = root.AddComponent<LocalizationPopup>();
    languages._toggleGroup = host::Ref<host::ToggleGroup>(&group);
    // The languages are read once, while the popup is being built, so one added later needs a new
    // popup to appear. The language's name serves as object name, visible label and
    // LanguageSelector's argument alike.
    for (const host::LanguageInfo& language : host::Localization::Instance().Languages()) {
        auto& toggle = MakeToggle(language.name, root, language.name);
        toggle.GetGameObject().AddComponent<host::LanguageSelector>(language.name);
        // Joining the group ties the toggles together as one choice; without it they would switch
        // independently.
        toggle.SetGroup(&group);
        // _toggles follows the order of Languages().
        languages._toggles.emplace_back(&toggle);
    }
    // Leaving the popup re-measures the chat lists in the language chosen.
    LinkChatToLanguagePopup(languages);
    const host::Ref<LocalizationPopup> self(&languages);
    // Listening to the popup's own hide, and not to the close button, covers other ways of hiding
    // it as well.
    popup.onHideStarted.AddListener([self] {
        if (LocalizationPopup* live = self.Get()) {
            live->ResizeScrollMessageView();
        }
    });
    // Here `self` is a Ref to the UIPopup, not the LocalizationPopup one above. The button just
    // hides the popup, and the re-measuring follows from onHideStarted.
    MakeButton("closeButton", root, "X").onPointerUp.AddListener([self = host::Ref<host::UIPopup>(&popup)] {
        if (host::UIPopup* live = self.Get()) {
            live->Hide();
        }
    });
    root.SetActive(true);
    return root;
}

} // namespace

// The keys are the same constants that name the root objects.
void RegisterSettingsPopups()
{
    host::PopupCatalogue::Register(std::string(GameConstants::POPUP_SETTING_NAME), BuildSettingPopup);
    host::PopupCatalogue::Register(std::string(GameConstants::LANGUAGE_POPUP), BuildLanguagePopup);
}

} // namespace prankcall

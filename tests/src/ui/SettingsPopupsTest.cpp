/*
 * Tests the settings popup and the language popup against in-memory templates, a recording bridge
 * and a save folder of their own. The fixture starts a SettingController on a fresh temporary
 * folder, loads a small set of terms and registers the popup templates; a test then opens a popup,
 * settles it and taps its controls. Results are read from the controller, the global mute, the
 * log, the bridge calls and a counter of language changes. LanguagePopupTest builds on the same
 * fixture and covers the toggle group, where one language is on at a time.
 */
#include "host/engine/GameObject.h"
#include "host/engine/Log.h"
#include "host/localization/LanguageSelector.h"
#include "host/localization/Localization.h"
#include "host/media/AudioSource.h"
#include "host/media/SoundManager.h"
#include "host/savefile/SaveFile.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "host/ui/ToggleGroup.h"
#include "src/core/GameConstants.h"
#include "src/data/SettingController.h"
#include "src/data/ToggleEvents.h"
#include "src/ui/GamePlaySound.h"
#include "src/ui/LocalizationPopup.h"
#include "src/ui/SettingButton.h"
#include "src/ui/SettingPopup.h"
#include "tests/src/ui/UiTestSupport.h"
#include "tests/support/BrokerSpy.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using host::Engine;
using host::GameObject;
using host::PopupCatalogue;
using host::Ref;
using host::Toggle;
using host::UIPopup;
using prankcall::LocalizationPopup;
using prankcall::SettingPopup;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;
using testing_support::BrokerSpy;
using testing_support::RecordingBridge;

// The English, Vietnamese and Spanish entries match the toggles of the default template in name
// and order. A name missing here, such as Klingon, is what makes a toggle count as unknown.
constexpr const char* Terms = R"({
  "languages": [ {"name": "English", "code": "en"}, {"name": "Vietnamese", "code": "vi"},
                 {"name": "Spanish", "code": "es"} ],
  "terms": { "key_hello": { "English": "Hello", "Vietnamese": "Xin chao", "Spanish": "Hola" } }
})";

Toggle& MakeToggle(const std::string& name, GameObject& parent)
{
    return GameObject::Create(name, &parent).AddComponent<Toggle>();
}

host::Button& MakeButton(const std::string& name, GameObject& parent)
{
    return GameObject::Create(name, &parent).AddComponent<host::Button>();
}

// The settings popup as its template lays it out: the three switches, the
// close button, and the language and rate-us buttons bound to the popup.
GameObject& BuildSettingPopup(GameObject* parent)
{
    // The object stays inactive until its switches and buttons are wired, so code that runs on
    // activation cannot find a half-built popup. The child names matter too: ButtonOf looks
    // buttons up by them.
    auto& root = GameObject::CreateInactive("SettingPopup", parent);
    auto& popup = root.AddComponent<UIPopup>();
    popup.showDuration = 0.25;
    popup.hideDuration = 0.25;
    auto& settings = root.AddComponent<SettingPopup>();
    settings.closeButton = Ref<host::Button>(&MakeButton("closeButton", root));
    settings.soundToggle = Ref<Toggle>(&MakeToggle("soundToggle", root));
    settings.vibrationToggle = Ref<Toggle>(&MakeToggle("vibrationToggle", root));
    settings.flashToggle = Ref<Toggle>(&MakeToggle("flashToggle", root));
    // The listeners hold a copy of this Ref, not a reference to a local variable, since they run
    // long after this function has returned.
    const Ref<SettingPopup> self(&settings);
    MakeButton("languageButton", root).onClick.AddListener([self] { self->OpenLanguagePopup(); });
    MakeButton("rateUsButton", root).onClick.AddListener([self] { self->OpenRateUsPopup(); });
    root.SetActive(true);
    return root;
}

// One toggle per language name, in the order given, in one group.
host::TemplateBuilder LanguagePopupTemplate(std::vector<std::string> languages)
{
    // The list is captured by value because the builder is stored in the catalogue and called
    // later, each time a popup is built. The order of the names fixes the indexes in _toggles that
    // the tests use.
    return [languages](GameObject* parent) -> GameObject& {
        auto& root = GameObject::CreateInactive("LanguagePopup", parent);
        auto& popup = root.AddComponent<UIPopup>();
        popup.showDuration = 0.25;
        popup.hideDuration = 0.25;
        auto& group = root.AddComponent<host::ToggleGroup>();
        auto& component = root.AddComponent<LocalizationPopup>();
        component._toggleGroup = Ref<host::ToggleGroup>(&group);
        for (const std::string& language : languages) {
            auto& toggle = MakeToggle(language, root);
            toggle.GetGameObject().AddComponent<host::LanguageSelector>(language);
            toggle.SetGroup(&group);
            component._toggles.emplace_back(&toggle);
        }
        root.SetActive(true);
        return root;
    };
}

class SettingsPopupsTest : public ui_test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and pattern holds
        // the real folder name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "prankcall-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The folder has to be set before the controller starts, as Start() reads the saved
        // switches; otherwise one test's settings could reach another.
        host::SaveFile::SetDataFolder(folder);
        settings = std::make_shared<prankcall::SettingController>();
        prankcall::ServiceLocator::Instance().Register<prankcall::SettingController>(settings);
        settings->Start();
        host::Localization::Instance().LoadTerms(Terms, "terms");
        PopupCatalogue::Register("SettingPopup", BuildSettingPopup);
        PopupCatalogue::Register("LanguagePopup", LanguagePopupTemplate({ "English", "Vietnamese", "Spanish" }));
        PopupCatalogue::Register("RatePopup", ui_test::PopupTemplate("RatePopup"));
        languageChanges = 0;
        host::Localization::Instance().SubscribeLanguageChanged([this] { ++languageChanges; });
    }

    void TearDown() override
    {
        // Saving is drained before the folder is deleted, so that no pending write arrives after
        // its folder has gone. The error code overload keeps a failed clean-up from throwing.
        host::SaveFile::Drain();
        UiTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    prankcall::GamePlaySound& MakeGamePlaySound()
    {
        auto& object = GameObject::CreateInactive("GamePlaySound");
        auto& source = object.AddComponent<host::AudioSource>();
        auto& sound = object.AddComponent<prankcall::GamePlaySound>();
        // The source is assigned while the object is still inactive, so the sound component has it
        // from its first active moment.
        sound.audioSource = Ref<host::AudioSource>(&source);
        object.SetActive(true);
        return sound;
    }

    // Taps the settings button and lets the popup finish showing.
    SettingPopup& OpenSettings()
    {
        // Goes through a settings button instead of pushing the popup directly, because the button
        // press is also what notes which ad was up. Each call makes a new button, and the popup
        // just opened is the last one in the shown list.
        auto& button = GameObject::Create("settingButton").AddComponent<prankcall::SettingButton>();
        button.OnClick();
        Settle();
        const auto shown = PopupCatalogue::ShownPopups();
        EXPECT_FALSE(shown.empty());
        return *shown.back()->GetGameObject().GetComponent<SettingPopup>();
    }

    // The name must belong to an object under the popup that carries a Button, since both lookups
    // are dereferenced directly.
    static host::Button& ButtonOf(host::Component& popup, const std::string& name)
    {
        return *popup.GetGameObject().Find(name)->GetComponent<host::Button>();
    }

    // Keeps the bridge's actions and leaves its other calls out. The texts of this bridge end in
    // parentheses even without arguments, as in "ShowRECTAds()", unlike those of
    // ui_test::RecordingBridge.
    std::vector<std::string> BridgeCalls() const
    {
        std::vector<std::string> texts;
        for (const auto& call : bridge->calls) {
            if (call.kind == RecordingBridge::CallKind::Action) {
                texts.push_back(call.text);
            }
        }
        return texts;
    }

    std::filesystem::path folder;
    std::shared_ptr<prankcall::SettingController> settings;
    int languageChanges = 0;
};

TEST_F(SettingsPopupsTest, SoundSavedOffShowsTheSwitchOffMutesEverythingAndRepublishesTheSavedValues)
{
    auto& sound = MakeGamePlaySound();
    settings->OnToggleSound({ false });
    settings->OnToggleFlash({ false });
    // The spies are created after the two switches are stored, so what they receive comes from
    // opening the popup: one event per switch with its saved value.
    BrokerSpy<prankcall::ToggleSoundEvent> soundEvents;
    BrokerSpy<prankcall::ToggleVibrateEvent> vibrateEvents;
    BrokerSpy<prankcall::ToggleFlashEvent> flashEvents;

    SettingPopup& popup = OpenSettings();

    EXPECT_FALSE(popup.soundToggle->IsOn());
    // Vibration was never touched, so it shows its default, on.
    EXPECT_TRUE(popup.vibrationToggle->IsOn());
    EXPECT_FALSE(popup.flashToggle->IsOn());
    ASSERT_EQ(soundEvents.received.size(), 1U);
    EXPECT_FALSE(soundEvents.received[0].IsOn);
    ASSERT_EQ(vibrateEvents.received.size(), 1U);
    EXPECT_TRUE(vibrateEvents.received[0].IsOn);
    ASSERT_EQ(flashEvents.received.size(), 1U);
    EXPECT_FALSE(flashEvents.received[0].IsOn);
    EXPECT_TRUE(host::SoundManager::Muted());
    EXPECT_TRUE(sound.audioSource->mute);
    EXPECT_THAT(LogTexts(host::LogLevel::Info), Contains("Sound Off"));
    EXPECT_THAT(BridgeCalls(), Contains("ShowRECTAds()"));
    // Putting the switch into its saved position and republishing it must not flip the stored
    // value.
    EXPECT_FALSE(settings->IsSoundOn());
}

TEST_F(SettingsPopupsTest, TappingTheSwitchesStoresThemAndSwitchesTheSoundBackOn)
{
    auto& sound = MakeGamePlaySound();
    settings->OnToggleSound({ false });
    SettingPopup& popup = OpenSettings();
    ASSERT_TRUE(sound.audioSource->mute);

    // Sound starts off and the other two start on, so one tap on each gives on, off, off.
    EXPECT_TRUE(popup.soundToggle->Tap());
    EXPECT_TRUE(settings->IsSoundOn());
    EXPECT_FALSE(host::SoundManager::Muted());
    EXPECT_FALSE(sound.audioSource->mute);
    EXPECT_TRUE(popup.vibrationToggle->Tap());
    EXPECT_FALSE(settings->IsVibrateOn());
    EXPECT_TRUE(popup.flashToggle->Tap());
    EXPECT_FALSE(settings->IsFlashOn());

    const auto info = LogTexts(host::LogLevel::Info);
    EXPECT_THAT(info, Contains("Sound On"));
    EXPECT_THAT(info, Contains("Vibration Off"));
    EXPECT_THAT(info, Contains("flashToggle Off"));
    // Draining makes sure the values have reached the file. A second controller then reads them
    // from there, which shows that they were saved and not just held in memory by the first one.
    host::SaveFile::Drain();
    prankcall::SettingController reloaded;
    reloaded.Start();
    EXPECT_TRUE(reloaded.IsSoundOn());
    EXPECT_FALSE(reloaded.IsVibrateOn());
    EXPECT_FALSE(reloaded.IsFlashOn());
}

TEST_F(SettingsPopupsTest, WithoutAGamePlaySoundOnlyTheGlobalMuteChanges)
{
    settings->OnToggleSound({ false });
    // No GamePlaySound exists in this test, so opening and tapping must manage without one and log
    // no error.
    SettingPopup& popup = OpenSettings();
    EXPECT_TRUE(host::SoundManager::Muted());
    EXPECT_TRUE(popup.soundToggle->Tap());
    EXPECT_FALSE(host::SoundManager::Muted());
    EXPECT_TRUE(LogTexts(host::LogLevel::Error).empty());
}

TEST_F(SettingsPopupsTest, ClosingBringsBackTheAdThatWasUpWhenTheButtonWasPressed)
{
    struct Case {
        bool bannerUp;
        const char* restored;
    };
    for (const Case& c : { Case { true, "ShowBanner()" }, Case { false, "ShowRECTAds()" } }) {
        SCOPED_TRACE(c.bannerUp ? "banner up" : "no banner");
        // The ad state has to be set before the settings button is pressed, because that is the
        // state the close restores. Setting it on both branches also stops the first case from
        // leaking into the second.
        if (c.bannerUp) {
            ads->ShowBanner(prankcall::GameConstants::OTHER_VIEW_ID);
        } else {
            ads->HideBanner();
        }
        SettingPopup& popup = OpenSettings();
        // Clears what opening the popup recorded, so that the first call seen below belongs to the
        // close.
        bridge->calls.clear();

        EXPECT_TRUE(ButtonOf(popup, "closeButton").PointerUp());
        Settle();

        EXPECT_TRUE(PopupCatalogue::ShownPopups().empty());
        const auto calls = BridgeCalls();
        // Must stop the test when it fails, as front() and back() need a non-empty list. The two
        // calls are the hiding of the popup's own ad and the return of the earlier one; calls
        // between them are not checked.
        ASSERT_GE(calls.size(), 2U);
        EXPECT_EQ(calls.front(), "HideRECTAds()");
        EXPECT_EQ(calls.back(), c.restored) << testing::PrintToString(calls);
        EXPECT_EQ(ads->IsBannerShowing(), c.bannerUp);
    }
}

TEST_F(SettingsPopupsTest, TheLanguageAndRatingPopupsOpenOverTheSettings)
{
    SettingPopup& popup = OpenSettings();
    EXPECT_TRUE(ButtonOf(popup, "languageButton").Tap());
    Settle();
    EXPECT_TRUE(ButtonOf(popup, "rateUsButton").Tap());
    Settle();

    EXPECT_THAT(StackNames(), ElementsAre("SettingPopup", "LanguagePopup", "RatePopup"));
    std::vector<int> orders;
    for (UIPopup* shown : PopupCatalogue::ShownPopups()) {
        orders.push_back(shown->SortingOrder());
    }
    // All three share the base 3276 and one stack: the settings popup gets 3277, and each later
    // popup adds one for every entry already below it.
    EXPECT_THAT(orders, ElementsAre(3277, 3278, 3279));
}

class LanguagePopupTest : public SettingsPopupsTest {
protected:
    LocalizationPopup& OpenLanguages()
    {
        auto popup = Push("LanguagePopup");
        // Set-up runs in a frame after the one that starts the popup, so the toggles cannot be
        // checked before this.
        Settle();
        return *popup->GetGameObject().GetComponent<LocalizationPopup>();
    }

    static std::vector<bool> States(const LocalizationPopup& popup)
    {
        std::vector<bool> states;
        for (const auto& toggle : popup._toggles) {
            states.push_back(toggle->IsOn());
        }
        return states;
    }
};

TEST_F(LanguagePopupTest, TheCurrentLanguageSecondTurnsOnOnlyTheSecondToggleAndAppliesNothing)
{
    host::Localization::Instance().SetCurrentLanguage("Vietnamese");
    // Choosing Vietnamese above already raised the counter, so it is reset to count just what the
    // popup does.
    languageChanges = 0;

    LocalizationPopup& popup = OpenLanguages();

    // Turning the second toggle on during set-up must not be taken for a choice by the user: the
    // states change, yet no language change is raised.
    EXPECT_THAT(States(popup), ElementsAre(false, true, false));
    EXPECT_EQ(popup._setLanguages.size(), 3U);
    EXPECT_EQ(languageChanges, 0);
    EXPECT_EQ(host::Localization::Instance().CurrentLanguage(), "Vietnamese");
    const auto info = LogTexts(host::LogLevel::Info);
    EXPECT_THAT(info, Contains("~~~~~~~~~~~~~ _PostInit"));
    EXPECT_THAT(info, Contains("language : Vietnamese"));
    EXPECT_THAT(info, Contains("currentLanguage : Vietnamese"));
    EXPECT_THAT(info, Contains("isOn : True"));
    EXPECT_THAT(info, Contains("isOn : False"));
}

TEST_F(LanguagePopupTest, TurningAnotherLanguageOnTurnsThePreviousOffAndAppliesItAtOnce)
{
    host::Localization::Instance().SetCurrentLanguage("Vietnamese");
    LocalizationPopup& popup = OpenLanguages();
    auto& label = GameObject::Create("label").AddComponent<host::Text>();
    // The label is created before the tap, so its text must follow the change while it exists: the
    // Vietnamese "Xin chao" becomes "Hola".
    label.SetTerm("key_hello");
    languageChanges = 0;

    EXPECT_TRUE(popup._toggles[2]->Tap());

    EXPECT_THAT(States(popup), ElementsAre(false, false, true));
    EXPECT_EQ(host::Localization::Instance().CurrentLanguage(), "Spanish");
    // A tap flips two toggles, Vietnamese off and Spanish on, but only the one turning on applies
    // a language, hence 1 and not 2.
    EXPECT_EQ(languageChanges, 1);
    EXPECT_EQ(label.GetText(), "Hola");
    // Exactly one stays on: tapping the one that is on changes nothing.
    EXPECT_TRUE(popup._toggles[2]->Tap());
    EXPECT_THAT(States(popup), ElementsAre(false, false, true));
    EXPECT_EQ(languageChanges, 1);
}

TEST_F(LanguagePopupTest, AToggleForALanguageTheTermsLackIsHiddenAndNeverApplied)
{
    // Takes the place of the template registered in SetUp under the same name.
    PopupCatalogue::Register("LanguagePopup", LanguagePopupTemplate({ "English", "Klingon", "Spanish" }));
    host::Localization::Instance().SetCurrentLanguage("Spanish");
    languageChanges = 0;

    LocalizationPopup& popup = OpenLanguages();

    EXPECT_FALSE(popup._toggles[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup._toggles[1]->IsOn());
    EXPECT_THAT(States(popup), ElementsAre(false, false, true));
    // The unknown language keeps its place in _toggles but is left out of _setLanguages, so the
    // indexes part ways: Spanish is _toggles[2] and _setLanguages[1].
    ASSERT_EQ(popup._setLanguages.size(), 2U);
    EXPECT_EQ(popup._setLanguages[0]->Language(), "English");
    EXPECT_EQ(popup._setLanguages[1]->Language(), "Spanish");
    // The toggle's object is inactive, so the tap is not accepted and nothing is applied.
    EXPECT_FALSE(popup._toggles[1]->Tap());
    EXPECT_EQ(host::Localization::Instance().CurrentLanguage(), "Spanish");
    EXPECT_EQ(languageChanges, 0);
    EXPECT_THAT(LogTexts(host::LogLevel::Warning), Contains("language popup: no such language for toggle Klingon"));
}

TEST_F(LanguagePopupTest, APopupClosedBeforeItsSetUpFrameSetsNothingUp)
{
    auto popup = Push("LanguagePopup");
    // Gone at the end of the frame that starts it, before the set-up frame.
    Engine::Destroy(popup->GetGameObject());
    // Settling runs well past the frame in which set-up would have happened. The missing log line
    // shows that it was skipped, and the empty error log that nothing touched the destroyed popup.
    Settle();
    EXPECT_FALSE(popup);
    EXPECT_THAT(LogTexts(host::LogLevel::Info), Not(Contains("~~~~~~~~~~~~~ _PostInit")));
    EXPECT_TRUE(LogTexts(host::LogLevel::Error).empty());
}

} // namespace

/*
 * Walks through the settings and language popups by tapping their controls, then checks the state
 * behind them. Each test starts on the home screen of an app booted with the desktop bridge;
 * OpenSettings taps its way to the settings popup, and Part fetches controls from whichever popup
 * is up. Toggles are expected to act at once, while opening and closing a popup is followed by
 * half a second of engine time before the result is checked.
 */
#include "tests/app/AppTestSupport.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/localization/Localization.h"
#include "host/media/AudioSource.h"
#include "host/media/SoundManager.h"
#include "host/ui/Button.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/Toggle.h"
#include "host/ui/UIPopup.h"
#include "src/bridge/EditorBridge.h"
#include "src/core/ServiceLocator.h"
#include "src/data/SettingController.h"
#include "src/ui/GamePlaySound.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>

namespace {

using host::Engine;
using host::PopupCatalogue;

class SettingsFlowTest : public app_test::AppTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the boot, and three seconds of running bring the app
        // to the home screen that OpenSettings starts from.
        AppTest::SetUp();
        Boot([] { return std::make_unique<prankcall::EditorBridge>(); });
        Engine::RunFor(3);
    }

    // The popup of that name that is up, or null.
    static host::UIPopup* Shown(const std::string& name)
    {
        for (host::UIPopup* popup : PopupCatalogue::ShownPopups()) {
            if (popup->PopupName() == name) {
                return popup;
            }
        }
        return nullptr;
    }

    // Finds the control anew on each call, so a test holds no reference across frames in which the
    // popup may go. It returns a reference and so can't use ASSERT macros, which need a void
    // function; it throws instead, and GoogleTest reports that as a failure.
    template<class T> static T& Part(const std::string& popup, const std::string& path)
    {
        host::UIPopup* shown = Shown(popup);
        if (shown == nullptr) {
            throw std::logic_error(popup + " is not up");
        }
        host::GameObject* object = shown->GetGameObject().Find(path);
        if (object == nullptr || object->GetComponent<T>() == nullptr) {
            throw std::logic_error(popup + " has no " + path);
        }
        return *object->GetComponent<T>();
    }

    // A failed ASSERT here leaves only this helper, and the calling test carries on with its next
    // line.
    static void Tap(const std::string& screen, const std::string& button)
    {
        host::GameObject* object = Engine::FindObject(screen);
        ASSERT_NE(object, nullptr) << screen;
        host::GameObject* child = object->Find(button);
        ASSERT_NE(child, nullptr) << button;
        EXPECT_TRUE(child->GetComponent<host::Button>()->Tap()) << button;
    }

    // From the home screen to the video-call list, then its settings button.
    static void OpenSettings()
    {
        Tap("SelectModeView", "fakeCallVideoButton");
        Engine::RunFor(0.5);
        Tap("SelectGunView", "settingButton");
        Engine::RunFor(0.5);
    }
};

TEST_F(SettingsFlowTest, TheFirstSceneHasTheGamePlaySoundTheSettingsMute)
{
    prankcall::GamePlaySound* sound = prankcall::GamePlaySound::Instance();
    ASSERT_NE(sound, nullptr);
    OpenSettings();
    ASSERT_NE(Shown("SettingPopup"), nullptr);
    EXPECT_TRUE(Part<host::Toggle>("SettingPopup", "soundToggle").IsOn());

    EXPECT_TRUE(Part<host::Toggle>("SettingPopup", "soundToggle").Tap());
    // The toggle says sound on, the mute flags say sound off, so they run opposite ways. One tap
    // must reach three places: the audio source of the scene, the sound manager and the saved
    // setting's controller. The second tap has to undo the mute again.
    EXPECT_TRUE(sound->audioSource->mute);
    EXPECT_TRUE(host::SoundManager::Muted());
    EXPECT_FALSE(prankcall::ServiceLocator::Instance().Resolve<prankcall::SettingController>()->IsSoundOn());
    EXPECT_TRUE(Part<host::Toggle>("SettingPopup", "soundToggle").Tap());
    EXPECT_FALSE(sound->audioSource->mute);
    EXPECT_FALSE(host::SoundManager::Muted());

    EXPECT_TRUE(Part<host::Button>("SettingPopup", "closeButton").Tap());
    Engine::RunFor(0.5);
    EXPECT_EQ(Shown("SettingPopup"), nullptr);
}

TEST_F(SettingsFlowTest, TheLanguagePopupOffersTheTermsLanguagesAndSwitchesAtOnce)
{
    auto& localization = host::Localization::Instance();
    // The test relies on starting in English: otherwise the toggle states and the switch back
    // below would prove nothing.
    ASSERT_EQ(localization.CurrentLanguage(), "English");
    OpenSettings();
    EXPECT_TRUE(Part<host::Button>("SettingPopup", "languageButton").Tap());
    Engine::RunFor(0.5);
    ASSERT_NE(Shown("LanguagePopup"), nullptr);
    EXPECT_TRUE(Part<host::Toggle>("LanguagePopup", "English").IsOn());
    EXPECT_FALSE(Part<host::Toggle>("LanguagePopup", "Vietnamese").IsOn());

    EXPECT_TRUE(Part<host::Toggle>("LanguagePopup", "Vietnamese").Tap());
    EXPECT_EQ(localization.CurrentLanguage(), "Vietnamese");
    // Tapping one language must also clear the toggle of the other, without a frame in between.
    EXPECT_FALSE(Part<host::Toggle>("LanguagePopup", "English").IsOn());
    EXPECT_TRUE(Part<host::Toggle>("LanguagePopup", "English").Tap());
    EXPECT_EQ(localization.CurrentLanguage(), "English");

    EXPECT_TRUE(Part<host::Button>("LanguagePopup", "closeButton").Tap());
    Engine::RunFor(0.5);
    EXPECT_EQ(Shown("LanguagePopup"), nullptr);
    // Closing the language popup takes away only that one; the settings popup it was opened from
    // has to stay up.
    EXPECT_NE(Shown("SettingPopup"), nullptr);
}

} // namespace

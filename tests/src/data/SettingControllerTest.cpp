/*
 * Checks the settings service alone: its defaults and load announcement, the three toggle
 * messages, the one-time flags, the mute at start-up, and what happens before Start and after
 * Destroy. Toggles go in through the message broker and flags through setters; the results are
 * read from the getters, from setting.data and from the sound manager. A next launch is played by
 * letting the first controller go out of scope, calling Restart and starting a new controller on
 * the file left behind.
 */
#include "src/data/SettingController.h"

#include "host/engine/Trace.h"
#include "host/media/SoundManager.h"
#include "src/core/LoadingEvents.h"
#include "src/data/ToggleEvents.h"
#include "tests/src/data/DataTestSupport.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace prankcall;
using data_test::BrokerSpy;
using data_test::DataTest;

using SettingControllerTest = DataTest;

// Keeps just the sound entries of the trace, in order, so that other traced work does not disturb
// an exact comparison.
std::vector<std::string> SoundLines()
{
    std::vector<std::string> lines;
    for (const auto& entry : host::Trace::Entries()) {
        if (entry.kind == "sound") {
            lines.push_back(entry.text);
        }
    }
    return lines;
}

TEST_F(SettingControllerTest, AFirstLaunchHasEverySwitchOnAndAnnouncesTheLoadOnce)
{
    // The spy has to exist before Start, because the load is announced during that call.
    BrokerSpy<LoadingEvents> loading;
    SettingController settings;

    settings.Start();

    EXPECT_TRUE(settings.IsSoundOn());
    EXPECT_TRUE(settings.IsFlashOn());
    EXPECT_TRUE(settings.IsVibrateOn());
    EXPECT_FALSE(settings.IsShowRatingPopup());
    EXPECT_FALSE(settings.IsShowTutHome());
    EXPECT_FALSE(host::SoundManager::Muted());
    EXPECT_FALSE(host::SoundManager::SfxMuted());
    ASSERT_EQ(loading.received.size(), 1U);
    EXPECT_EQ(loading.received[0].key, LoadingKey::SettingData);
}

// Ties a switch's saved field name to the message that sets it and the getter that reads it, so
// one loop can check the three alike.
struct Toggle {
    const char* field;
    std::function<void(bool)> publish;
    std::function<bool(const SettingController&)> read;
};

TEST_F(SettingControllerTest, EachToggleMessageSetsItsSwitchAndSaves)
{
    auto& broker = host::MessageBroker::Default();
    const Toggle toggles[] = {
        { "isSoundOn", [&](bool on) { broker.Publish(ToggleSoundEvent { on }); },
            [](const SettingController& s) { return s.IsSoundOn(); } },
        { "isFlashOn", [&](bool on) { broker.Publish(ToggleFlashEvent { on }); },
            [](const SettingController& s) { return s.IsFlashOn(); } },
        { "isVibrateOn", [&](bool on) { broker.Publish(ToggleVibrateEvent { on }); },
            [](const SettingController& s) { return s.IsVibrateOn(); } },
    };
    SettingController settings;
    settings.Start();
    for (const auto& toggle : toggles) {
        // The switches start on, so the first false is a real change. Going on and off again shows
        // that the message carries the value and does not flip it, and leaves the switch off for
        // the whole-file check below.
        for (const bool on : { false, true, false }) {
            toggle.publish(on);

            EXPECT_EQ(toggle.read(settings), on) << toggle.field;
            EXPECT_EQ(SaveFileValue("setting.data")[toggle.field], on) << toggle.field;
        }
    }
    // Checks the whole record, so a toggle that also touched one of the two flags would be caught.
    EXPECT_EQ(SaveFileValue("setting.data"),
        nlohmann::json::parse(
            R"({"isShowRatePopup":false,"isSoundOn":false,"isFlashOn":false,"isVibrateOn":false,"isShowTutHome":false})"));
}

// The start-up mute is the settings popup's: every sound, the track player's
// included, and the popup's sound switch undoes it.
TEST_F(SettingControllerTest, SoundSwitchedOffMutesEverySoundAtTheNextLaunch)
{
    {
        SettingController settings;
        settings.Start();
        host::MessageBroker::Default().Publish(ToggleSoundEvent { false });
    }
    Restart();
    SettingController settings;

    settings.Start();

    EXPECT_FALSE(settings.IsSoundOn());
    EXPECT_TRUE(host::SoundManager::Muted());
    EXPECT_FALSE(host::SoundManager::SfxMuted()) << "a mute the popup's switch would never lift";
    const auto clip = host::MakeClip("clip", 0.5);
    // Plays through both paths, effect and track, because one mute has to silence both although
    // SfxMuted stays false.
    host::SoundManager::PlaySfx(clip);
    host::SoundManager::PlayTrack(clip);
    EXPECT_THAT(SoundLines(), testing::ElementsAre("play clip (muted)", "track clip (muted)"));
}

TEST_F(SettingControllerTest, TheOneTimeFlagsAreSavedAndSurviveRestarts)
{
    {
        SettingController settings;
        settings.Start();
        settings.SetIsShowRatingPopup(true);
        EXPECT_TRUE(SaveFileValue("setting.data")["isShowRatePopup"]);
        settings.SetIsShowTutHome(true);
        EXPECT_TRUE(SaveFileValue("setting.data")["isShowTutHome"]);
    }
    // Two launches, because a flag that the first load reset or failed to keep would show in the
    // second.
    for (int run = 0; run < 2; ++run) {
        Restart();
        SettingController settings;

        settings.Start();

        EXPECT_TRUE(settings.IsShowRatingPopup()) << run;
        EXPECT_TRUE(settings.IsShowTutHome()) << run;
        EXPECT_TRUE(settings.IsSoundOn()) << run;
    }
}

// Before Start the controller holds defaults and not the user's record, so a save at that point
// would replace the file with them.
TEST_F(SettingControllerTest, ChangesBeforeTheLoadCannotOverwriteTheFile)
{
    const std::string saved
        = R"({"isShowRatePopup":true,"isSoundOn":true,"isFlashOn":false,"isVibrateOn":true,"isShowTutHome":false})";
    WriteSaveFile("setting.data", saved);
    SettingController settings;

    // Both values are the opposite of what the file holds, so a save or a surviving early change
    // would be visible below.
    host::MessageBroker::Default().Publish(ToggleFlashEvent { true });
    settings.SetIsShowTutHome(true);

    EXPECT_EQ(Writes("setting.data"), 0);
    EXPECT_TRUE(settings.IsFlashOn());
    settings.Start();
    // The load replaces what was set in memory, so the early changes are dropped and the saved
    // record wins.
    EXPECT_FALSE(settings.IsFlashOn());
    EXPECT_FALSE(settings.IsShowTutHome());
    EXPECT_EQ(SaveFileText("setting.data"), saved);
}

TEST_F(SettingControllerTest, DestroySavesThenStopsListening)
{
    SettingController settings;
    settings.Start();
    // Start has already saved the defaults for the missing file, so the count is taken here to
    // single out the save made by Destroy.
    const int before = Writes("setting.data");

    settings.Destroy();
    // Published after Destroy on purpose: a controller still listening would switch vibration off
    // and save a second time.
    host::MessageBroker::Default().Publish(ToggleVibrateEvent { false });

    EXPECT_EQ(Writes("setting.data"), before + 1);
    EXPECT_TRUE(settings.IsVibrateOn());
    EXPECT_EQ(host::MessageBroker::Default().ReceiverCount<ToggleVibrateEvent>(), 0U);
}

} // namespace

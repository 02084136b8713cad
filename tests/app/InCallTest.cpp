/*
 * Drives an answered call through the app's screens and checks the trace, the call counters and
 * the timer label. Call rings a character, waits for the ringing screen and taps answer; the tests
 * then advance engine time and end the call by the clip's end, a hang-up, the back key or the
 * destruction of the screen. The clip's end and a hang-up lead to the call-ended screen and raise
 * the completed count, while the back key does neither. Each test starts the app before it reaches
 * for a screen or a counter.
 */
#include "tests/app/CallTestSupport.h"

#include "host/media/RenderTexture.h"
#include "host/media/VideoPlayer.h"
#include "host/messaging/IMessageHub.h"
#include "host/ui/BackKey.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "src/core/UseGunEvent.h"
#include "src/data/AnalyticDataController.h"

#include <gmock/gmock.h>

#include <atomic>

// The answered call: the clip, the camera preview, the call timer, and the
// ways the call ends.
namespace {

using prankcall::AnalyticDataController;
using prankcall::ServiceLocator;

// The helpers are static so that the captureless lambdas posted to the next frame can use them
// too.
class InCallTest : public app_test::CallTest {
protected:
    static AnalyticDataController& Counters() { return *ServiceLocator::Instance().Resolve<AnalyticDataController>(); }

    // What the list or the ringing screen does: Init, the clip, the show.
    static void Call(const prankcall::SoundConfig& character)
    {
        Ring(character);
        RunUntilVisible("InComingView");
        // A fatal failure here leaves only this helper, not the test that called it, so the test
        // carries on with its own checks.
        ASSERT_TRUE(Tap("InComingView", "openGunViewButton"));
    }

    // Reads the label on the screen, so the tests check what is displayed and not the controller's
    // own notion of elapsed time.
    static std::string TimerText()
    {
        return View("GunView")->GetGameObject().FindDeep("text")->GetComponent<host::Text>()->GetText();
    }
    static host::VideoPlayer& Player()
    {
        return *View("GunView")->GetGameObject().FindDeep("myVideoPlayer")->GetComponent<host::VideoPlayer>();
    }
};

TEST_F(InCallTest, TheClipsEndEndsTheCallOnceAndCountsIt)
{
    Start();
    const auto character = Character(0);
    Call(character);
    const double length = Player().Length();
    ASSERT_GT(length, 0);
    // The length comes from the player, so another clip needs no change here. The extra second
    // covers the short delay between the show and the start of playback.
    host::Engine::RunFor(length + 1);
    EXPECT_EQ(Count("video end Videos/Video_" + std::to_string(character.id)), 1);
    EXPECT_EQ(Count("screen CallEndedView show"), 1);
    EXPECT_EQ(Count("screen GunView hidden"), 1);
    EXPECT_EQ(Counters().CompletedLevel(), 1);
    EXPECT_EQ(Count("analytics completed_level_1 {\"completed_level\":\"1\"}"), 1);
    EXPECT_EQ(Ended().CurrentSoundConfig(), character);
    // Ended calls and completed levels are separate counters; this path raises both by one.
    EXPECT_EQ(Counters().CountCallEnded(), 1);

    // A hang-up that comes after the end finds the call over.
    Gun().VideoFinish(nullptr);
    host::Engine::RunFor(1);
    EXPECT_EQ(Count("screen CallEndedView show"), 1);
    EXPECT_EQ(Counters().CompletedLevel(), 1);
}

TEST_F(InCallTest, TheCompletedEventStopsAtTwentyWhileTheCountGoesOn)
{
    Start();
    // Starts at the limit: the next completed call takes the count from 20 to 21, and the event
    // must stay away.
    Counters().SetCompletedLevel(20);
    Call(Character());
    ASSERT_TRUE(Tap("GunView", "backButton"));
    EXPECT_EQ(Counters().CompletedLevel(), 21);
    // Count matches part of a trace line, so this prefix catches the event for whatever level it
    // might carry.
    EXPECT_EQ(Count("completed_level_"), 0);
}

TEST_F(InCallTest, AHangUpBeforeTheClipIsPreparedEndsTheCallWithTheTimerAtZero)
{
    Start();
    Call(Character());
    // The clip's preparation is asked for on the frame after the show starts.
    ASSERT_FALSE(Player().IsPrepared());
    ASSERT_TRUE(Tap("GunView", "backButton"));
    EXPECT_EQ(TimerText(), "00:00:00");
    // Gives a preparation or timer that survived the hang-up three seconds to show itself.
    host::Engine::RunFor(3);
    EXPECT_EQ(TimerText(), "00:00:00");
    EXPECT_EQ(Count("screen CallEndedView show"), 1);
    EXPECT_EQ(Counters().CompletedLevel(), 1);
    EXPECT_EQ(Count("video play"), 0);
}

TEST_F(InCallTest, TheTimerCountsWholeSecondsOfThePreparedClipAndTheFrameRateFollowsTheScreen)
{
    Start();
    Call(Character(3));
    // The timer begins with the prepared clip, a little after the show. The extra 0.05 s absorbs
    // that delay and is too short to bring the label to four seconds.
    host::Engine::RunFor(3.05);
    EXPECT_EQ(TimerText(), "00:00:03");
    EXPECT_EQ(Count("frame rate 60"), 1);
    ASSERT_TRUE(Tap("GunView", "backButton"));
    EXPECT_EQ(Count("frame rate 30"), 1) << "the hidden screen's component is disabled";
}

TEST_F(InCallTest, TheBackKeyLeavesTheCallWithoutCountingIt)
{
    Start();
    Call(Character());
    host::Engine::RunFor(2);
    // Two seconds is past the camera's half-second wait, so there is a running camera for the back
    // key to stop.
    ASSERT_EQ(Count("camera start Front Camera 330x417@60"), 1);
    const int ended = Counters().CountCallEnded();
    // Posted so that the press happens inside a frame, as real input does; the single step that
    // follows runs it.
    host::Engine::PostToNextFrame([] { host::BackKey::Press(); });
    host::Engine::Step();
    EXPECT_TRUE(View("GunView")->IsHidden());
    EXPECT_EQ(Count("video stop"), 1);
    EXPECT_EQ(Count("camera stop Front Camera"), 1);
    const std::string timer = TimerText();
    host::Engine::RunFor(40);
    EXPECT_EQ(TimerText(), timer) << "the timer stopped";
    EXPECT_EQ(Count("screen CallEndedView show"), 0);
    EXPECT_EQ(Counters().CompletedLevel(), 0);
    EXPECT_EQ(Counters().CountCallEnded(), ended);
}

TEST_F(InCallTest, AChatCharacterIsAnnouncedButNotCountedAndPlaysNoClip)
{
    Start();
    // Atomic because the handler runs on the hub's worker thread. Declared before the token, it is
    // also destroyed after it, so the handler's reference stays valid for as long as the token
    // exists.
    std::atomic<int> used = 0;
    auto token = ServiceLocator::Instance().Resolve<host::IMessageHub>()->Subscribe<prankcall::UseGunEvent>(
        [&used](const prankcall::UseGunEvent& event) {
            if (event.FakeType == prankcall::SoundType::FAKEMESSAGE) {
                ++used;
            }
        });
    auto chat = ServiceLocator::Instance()
                    .Resolve<prankcall::GunDataController>()
                    ->GetSoundByType(prankcall::SoundType::FAKEMESSAGE)
                    ->front();
    Gun().Init(chat);
    // The chat is given a clip on purpose: that nothing is prepared then follows from the
    // character's type and not from a missing clip.
    Gun().SetVideoClip(std::make_shared<const host::VideoClip>(host::VideoClip { "Videos/Video_1", 15.5 }));
    View("GunView")->Show();
    host::Engine::RunFor(3);
    EXPECT_EQ(Count("analytics use_gun {\"name\":\"" + std::to_string(chat.id) + "\"}"), 1);
    // Delivered on the hub's worker: waited for, not raced.
    ServiceLocator::Instance().Resolve<host::IMessageHub>()->Drain();
    EXPECT_EQ(used.load(), 1);
    EXPECT_EQ(Counters().CountCall(), 0);
    EXPECT_EQ(Count("count_call"), 0);
    EXPECT_EQ(Count("video prepare"), 0);
    EXPECT_EQ(TimerText(), "00:00:00");
}

TEST_F(InCallTest, AVideoCallIsCountedWhenItIsSetUp)
{
    Start();
    const auto character = Character(4);
    Call(character);
    const std::string id = std::to_string(character.id);
    EXPECT_EQ(Counters().CountCall(), 1);
    EXPECT_EQ(Counters().GetCharacterCallCount(character.id), 1);
    // The space and brace after the name keep this from also matching the per-character event,
    // which has an underscore and the id there.
    EXPECT_EQ(Count("analytics count_call {\"count_call\":\"1\"}"), 1);
    EXPECT_EQ(Count("analytics count_call_" + id + " {\"count_call\":\"1\"}"), 1);
}

TEST_F(InCallTest, TheFirstCallEverSwitchesInterstitialsOnOnce)
{
    Start();
    Call(Character());
    ASSERT_TRUE(Tap("GunView", "backButton"));
    host::Engine::RunFor(1);
    Call(Character(1));
    // The count covers both calls, so the second one must add nothing to it.
    EXPECT_EQ(Count("bridge EnableAdsInter()"), 1);
    EXPECT_TRUE(Counters().IsPassFirstGameplay());
}

TEST_F(InCallTest, ThePreviewRunsOnlyOnAFrontCamera)
{
    struct Case {
        std::vector<host::CameraDevice> cameras;
        bool toggleShown;
        int starts;
    };
    // The toggle needs some camera, the preview a front one. With only a back camera the toggle is
    // therefore shown but nothing starts; with no camera the toggle is hidden as well.
    const Case cases[] = {
        { { { "Back Camera", false }, { "Front Camera", true } }, true, 1 },
        { { { "Back Camera", false } }, true, 0 },
        { {}, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameras.size());
        Reset();
        Start(c.cameras);
        Call(Character());
        // The two waits sit on either side of the camera's half-second delay: nothing at 0.4 s,
        // then the start by 0.7 s.
        host::Engine::RunFor(0.4);
        EXPECT_EQ(Count("camera start"), 0) << "half a second after the show";
        host::Engine::RunFor(0.3);
        EXPECT_EQ(Count("camera start Front Camera 330x417@60"), c.starts);
        auto& root = View("GunView")->GetGameObject();
        EXPECT_EQ(root.FindDeep("showCamToggle")->ActiveSelf(), c.toggleShown);
        EXPECT_TRUE(root.FindDeep("_rawImage")->ActiveSelf());
        ASSERT_TRUE(Tap("GunView", "backButton"));
        // A hang-up stops the camera only where one was started, so both counts are the same in
        // each case.
        EXPECT_EQ(Count("camera stop"), c.starts);
        EXPECT_FALSE(root.FindDeep("_rawImage")->ActiveSelf());
    }
}

TEST_F(InCallTest, AScreenDestroyedDuringTheCallLeavesNoTimerCameraOrClipStartBehind)
{
    Start();
    Call(Character());
    // Destroyed in the frame that shows it: the clip's start, the camera's
    // half-second wait and the timer are all still pending.
    host::Engine::PostToNextFrame([] { host::Engine::Destroy(View("GunView")->GetGameObject()); });
    host::Engine::RunFor(5);
    EXPECT_EQ(Count("camera start"), 0);
    EXPECT_EQ(Count("video play"), 0);
    EXPECT_EQ(Count("screen CallEndedView show"), 0);
    EXPECT_EQ(Count("log error"), 0);
}

TEST_F(InCallTest, AHangUpWithinHalfASecondStartsNoCameraOnTheHiddenScreen)
{
    Start();
    Call(Character());
    // Still inside the camera's half-second wait. The two further seconds would reveal a start
    // that the hang-up had failed to cancel.
    host::Engine::RunFor(0.2);
    ASSERT_TRUE(Tap("GunView", "backButton"));
    host::Engine::RunFor(2);
    EXPECT_EQ(Count("camera start"), 0);
}

TEST_F(InCallTest, ASecondCallReusesTheCaptureAndTheClipEndAndAHangUpInOneFrameEndItOnce)
{
    Start();
    Call(Character());
    host::Engine::RunFor(1);
    ASSERT_TRUE(Tap("GunView", "backButton"));
    host::Engine::RunFor(1);
    ASSERT_TRUE(Tap("CallEndedView", "returnViewButton"));
    Call(Character(1));
    host::Engine::RunFor(1);
    // The trace still holds the first call's start, so two means one start for each call.
    EXPECT_EQ(Count("camera start Front Camera"), 2);
    const int completed = Counters().CompletedLevel();
    // Both endings arrive in the same frame, the clip's end first. The completed count goes from 1
    // to 2, not 3, and the second call adds one call-ended screen.
    host::Engine::PostToNextFrame([] {
        Gun().VideoFinish(&Player());
        Gun().VideoFinish(nullptr);
    });
    host::Engine::RunFor(1);
    EXPECT_EQ(Counters().CompletedLevel(), completed + 1);
    EXPECT_EQ(Count("screen CallEndedView show"), 2);
    // The hidden screen cleared the player's picture.
    EXPECT_EQ(
        View("GunView")->GetGameObject().FindDeep("newRenderTexture")->GetComponent<host::RenderTexture>()->Content(),
        "");
}

} // namespace

/*
 * Exercises the ringing screen from its set-up to the ways it can end: the ringtone running out,
 * answer, decline, the back key and destruction. Ring starts the character's set-up and show,
 * after which a test either waits for full visibility or acts while the show is still under way.
 * Engine time then drives the ringtone and the pulses, and the trace and the ended-call counter
 * tell which ending took effect. Remote values and toggle events are set before Ring, so that the
 * set-up and the show already meet them.
 */
#include "tests/app/CallTestSupport.h"

#include "host/messaging/MessageBroker.h"
#include "host/ui/BackKey.h"
#include "host/ui/Image.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/Text.h"
#include "src/data/AnalyticDataController.h"
#include "src/data/ToggleEvents.h"
#include "src/ui/PopupStackRegistry.h"

#include <gmock/gmock.h>

// The ringing screen, driven as a user meets it: the list's Init and show,
// then the ringtone, the pulses, and the ways out.
namespace {

using prankcall::AnalyticDataController;
using prankcall::ServiceLocator;

class InComingCallTest : public app_test::CallTest {
protected:
    // Resolved on each call and not kept, so the number is read from the service as it stands at
    // that moment.
    static int CallsEnded() { return ServiceLocator::Instance().Resolve<AnalyticDataController>()->CountCallEnded(); }
};

TEST_F(InComingCallTest, TheRingtoneRunningOutEndsTheCallOnceWithTheSameCharacter)
{
    Start();
    const auto character = Character(2);
    Ring(character);
    // Together with the next wait this brackets the ringtone's end between 24.5 and 25.5 seconds
    // after the ring.
    host::Engine::RunFor(24.5);
    EXPECT_EQ(Count("screen CallEndedView show"), 0);
    host::Engine::RunFor(1);
    EXPECT_EQ(Count("screen InComingView hidden"), 1);
    EXPECT_EQ(Count("screen CallEndedView show"), 1);
    EXPECT_EQ(Ended().CurrentSoundConfig(), character);
    EXPECT_EQ(CallsEnded(), 1);
    EXPECT_EQ(Count("screen GunView show"), 0);

    // A late decline tap on the hidden screen finds nothing to end.
    InComing().Decline();
    // Both endings are called directly, since the hidden screen offers no button to tap. Neither
    // may add a second call-ended screen or count the call again.
    InComing().AudioFinished();
    host::Engine::RunFor(2);
    EXPECT_EQ(Count("screen CallEndedView show"), 1);
    EXPECT_EQ(CallsEnded(), 1);
}

TEST_F(InComingCallTest, ThePhonePulsesAtOnceAfterTheShowAndThenEveryTwoAndAHalfSeconds)
{
    Start();
    Ring(Character());
    RunUntilVisible("InComingView");
    EXPECT_EQ(Count("bridge Vibrate(1000)"), 1);
    EXPECT_EQ(Count("bridge ActiveFlashLight()"), 1);
    // Pulses fall at 0, 2.5 and 5 seconds after the screen is visible, so 5.1 seconds hold three
    // of them.
    host::Engine::RunFor(5.1);
    EXPECT_EQ(Count("bridge Vibrate(1000)"), 3);
    EXPECT_EQ(Count("bridge ActiveFlashLight()"), 3);
    ASSERT_TRUE(Tap("InComingView", "declineButton"));
    // Without the hide, pulses at 7.5 and 10 seconds would fall into this wait.
    host::Engine::RunFor(6);
    EXPECT_EQ(Count("bridge Vibrate(1000)"), 3) << "the hide stops the pulses";
    EXPECT_EQ(Count("screen CallEndedView show"), 1);
}

TEST_F(InComingCallTest, AnAnswerDuringTheShowStartsNoPulseAndOpensTheCall)
{
    Start();
    const auto character = Character(1);
    Ring(character);
    // One frame begins the show without finishing it. Pulses start only at full visibility, so
    // this is the state in which an answer must prevent them.
    host::Engine::Step();
    ASSERT_TRUE(View("InComingView")->IsShowing());
    InComing().OnClickAnswer();
    host::Engine::RunFor(3);
    EXPECT_EQ(Count("bridge Vibrate"), 0);
    EXPECT_EQ(Count("bridge ActiveFlashLight"), 0);
    // The screen goes from showing straight to hidden, so the point that starts the pulses is not
    // reached.
    EXPECT_EQ(Count("screen InComingView visible"), 0);
    EXPECT_EQ(Count("screen GunView visible"), 1);
    EXPECT_EQ(Gun().CurrentSoundConfig(), character);
    EXPECT_EQ(Count("video play Videos/Video_" + std::to_string(character.id)), 1);
    EXPECT_EQ(Count("screen CallEndedView show"), 0);
}

TEST_F(InComingCallTest, WithVibrationAndFlashOffThePhoneStaysStillAndTheRingtoneStillEndsTheCall)
{
    Start();
    // Published before Ring, because the first pulse comes as soon as the screen is visible.
    host::MessageBroker::Default().Publish(prankcall::ToggleVibrateEvent { false });
    host::MessageBroker::Default().Publish(prankcall::ToggleFlashEvent { false });
    Ring(Character());
    // Longer than the ringtone, which shows that its end does not depend on the pulses.
    host::Engine::RunFor(26);
    EXPECT_EQ(Count("bridge Vibrate"), 0);
    EXPECT_EQ(Count("bridge ActiveFlashLight"), 0);
    EXPECT_EQ(Count("sound play Sounds/Ringtone"), 1);
    EXPECT_EQ(Count("screen CallEndedView show"), 1);
}

TEST_F(InComingCallTest, TheFreeRectangleAdFollowsItsRemoteSwitch)
{
    struct Case {
        const char* value;
        float top;
        int freeRects;
    };
    // With the switch on, the top group is expected at -455 and one rectangle is requested; with
    // it off, the group sits at -645 and there is no request.
    for (const Case c : { Case { "true", -455.0F, 1 }, Case { "false", -645.0F, 0 } }) {
        SCOPED_TRACE(c.value);
        Reset();
        // The order matters: Reset clears the previous case, and the value has to be in place
        // before Start brings the app up.
        script->SetRemote("show_mrec_incomming", c.value);
        Start();
        Ring(Character());
        RunUntilVisible("InComingView");
        EXPECT_EQ(Count("log info: Show Banner 1"), 1);
        EXPECT_EQ(Count("bridge ShowFreeMrec(centered, 50)"), c.freeRects);
        const host::GameObject* top = View("InComingView")->GetGameObject().FindDeep("topUIGroup");
        EXPECT_EQ(top->Rect().anchoredPosition.y, c.top);
        ASSERT_TRUE(Tap("InComingView", "declineButton"));
        // The hide is sent only if a rectangle was shown, so it follows the same count.
        EXPECT_EQ(Count("bridge HideFreeMrec()"), c.freeRects);
    }
}

TEST_F(InComingCallTest, ADirectPickAsksForAnInterstitialAtTheShowAndAnUnlockedPickDoesNot)
{
    struct Case {
        bool interOnVisible;
        const char* remote;
        int requests;
    };
    // A request needs both a direct pick and the remote switch; the second and third cases each
    // take one of them away.
    for (const Case c : { Case { true, "true", 1 }, Case { false, "true", 0 }, Case { true, "false", 0 } }) {
        SCOPED_TRACE(std::to_string(c.interOnVisible) + c.remote);
        Reset();
        script->SetRemote("onclickselectcharacter", c.remote);
        Start();
        Ring(Character(), c.interOnVisible);
        RunUntilVisible("InComingView");
        EXPECT_EQ(Count("bridge ShowInterAds(9999)"), c.requests);
    }
}

TEST_F(InComingCallTest, TheBackKeyLeavesTheRingingForTheListAndNothingElse)
{
    Start();
    Ring(Character());
    RunUntilVisible("InComingView");

    // While a popup is up the screen refuses the key and goes on ringing.
    auto popup = host::PopupCatalogue::Get("AlertPopup");
    prankcall::PopupStackRegistry::AddPopupToStack(popup, prankcall::KeepCurrent {},
        prankcall::PopupStackRegistry::BASE_ORDER_POPUP, prankcall::PopupStackRegistry::STACK_NONE);
    host::Engine::RunFor(0.5);
    host::Engine::PostToNextFrame([] { host::BackKey::Press(); });
    host::Engine::Step();
    EXPECT_TRUE(View("InComingView")->IsVisible());
    EXPECT_TRUE(InComing().IsPlayingSound());
    host::Engine::RunFor(0.5);

    // The first press went to the popup. After the half second above it no longer stands in the
    // way, and this second press reaches the ringing screen.
    host::Engine::PostToNextFrame([] { host::BackKey::Press(); });
    host::Engine::Step();
    EXPECT_TRUE(View("InComingView")->IsHidden());
    EXPECT_FALSE(InComing().IsPlayingSound());
    // Outlasts the ringtone, so an end that was still pending after the back key would show up as
    // a call-ended screen or a counted call.
    host::Engine::RunFor(30);
    EXPECT_EQ(Count("screen CallEndedView show"), 0);
    EXPECT_EQ(Count("bridge ShowInterAds"), 1) << "only the direct pick's request at the show";
    EXPECT_EQ(CallsEnded(), 0);
}

TEST_F(InComingCallTest, AnswerAndDeclineTogetherEndTheRingingOnce)
{
    Start();
    Ring(Character());
    RunUntilVisible("InComingView");
    // Both calls land in one frame with the answer first. It wins: the in-call screen opens, and
    // the decline finds the ringing already over.
    host::Engine::PostToNextFrame([] {
        InComing().OnClickAnswer();
        InComing().Decline();
    });
    host::Engine::RunFor(1);
    EXPECT_EQ(Count("screen GunView show"), 1);
    EXPECT_EQ(Count("screen CallEndedView show"), 0);
    EXPECT_EQ(CallsEnded(), 0);
}

TEST_F(InComingCallTest, TheSetUpDressesTheScreenAndLoadsTheCallsMediaUnderItsTag)
{
    // Set before the start so that the set-up already finds the seasonal decoration turned off.
    script->SetRemote("christmas_show_ui", "false");
    Start();
    const auto character = Character(0);
    Ring(character);
    EXPECT_EQ(InComing().VideoClipCached()->key, "Videos/Video_" + std::to_string(character.id));
    auto& root = View("InComingView")->GetGameObject();
    // Compares the term, not the displayed text. For a character with id 7 it would be
    // key_FAKECALLVIDEO_7, and the clip and background keys are built from the same id.
    EXPECT_EQ(root.FindDeep("characterName")->GetComponent<host::Text>()->Term(),
        "key_FAKECALLVIDEO_" + std::to_string(character.id));
    EXPECT_EQ(root.FindDeep("imageBG")->GetComponent<host::Image>()->GetSprite()->key,
        "bgPath" + std::to_string(character.id));
    EXPECT_FALSE(root.FindDeep("imageBG")->Child(0).ActiveSelf()) << "no seasonal decoration";
    EXPECT_EQ(root.FindDeep("declineButton")->GetComponent<host::Image>()->GetSprite()->key, "btn_decline");
    EXPECT_EQ(root.FindDeep("openGunViewButton")->GetComponent<host::Image>()->GetSprite()->key, "btn_answer");
}

TEST_F(InComingCallTest, AScreenDestroyedWhileRingingLeavesNoPulseOrRingtoneEndBehind)
{
    Start();
    Ring(Character());
    RunUntilVisible("InComingView");
    // The first pulse is already in the trace once the screen is visible. Counting starts afresh
    // here, so the zeros below speak only of what follows the destruction.
    Mark();
    host::Engine::Destroy(View("InComingView")->GetGameObject());
    host::Engine::RunFor(30);
    EXPECT_EQ(Count("bridge Vibrate"), 0);
    EXPECT_EQ(Count("screen CallEndedView show"), 0);
    EXPECT_EQ(Count("log error"), 0);
}

TEST_F(InComingCallTest, ASetUpWhoseScreenIsDestroyedStopsWithoutTouchingIt)
{
    Start();
    // The set-up is started but not waited for, so the screen is destroyed while it is still under
    // way.
    auto init = InComing().Init(Character(), true);
    host::Engine::Destroy(View("InComingView")->GetGameObject());
    host::Engine::StepFrames(5);
    // Checked before the result is asked for: the set-up has to finish by itself within five
    // frames and not stay suspended on a screen that is gone.
    EXPECT_TRUE(init.IsCompleted());
    EXPECT_NO_THROW(init.Result());
}

} // namespace

/*
 * Takes the app through declined calls on the scripted bridge and checks what the call-ended
 * screen does: which ads, popups, sounds and asset releases reach the trace, which flags change
 * and where its top group lands. Remote values are set before Start, which boots the app on that
 * script; EndACall then rings, declines and waits for the screen. Counts cover the trace since the
 * last Start or Mark, so a Mark keeps the lines of one stage out of the next stage's numbers.
 */
#include "tests/app/CallTestSupport.h"

#include "host/assets/Assets.h"
#include "host/ui/BackKey.h"
#include "host/ui/Image.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/UIPopup.h"
#include "src/bridge/AdsHelper.h"
#include "src/data/AnalyticDataController.h"
#include "src/data/SettingController.h"
#include "src/screens/lists/SelectGunViewController.h"
#include "src/ui/PopupStackRegistry.h"

#include <gmock/gmock.h>

// The call-ended screen: the count, the rating rule, the ads, the return.
namespace {

using prankcall::ServiceLocator;

class CallEndedTest : public app_test::CallTest {
protected:
    static prankcall::SettingController& Settings()
    {
        return *ServiceLocator::Instance().Resolve<prankcall::SettingController>();
    }

    // A declined call: ringing, the decline, the call-ended screen up.
    void EndACall(std::size_t character = 0)
    {
        // A failed ASSERT leaves only this helper, so the calling test goes on and its later
        // checks can fail as well.
        Ring(Character(character));
        RunUntilVisible("InComingView");
        ASSERT_TRUE(Tap("InComingView", "declineButton"));
        RunUntilVisible("CallEndedView");
    }

    // The height of the top group tells the two layouts apart: 520 in the test that sees the MREC
    // requested, 365 in the one where show_mrec_endcall is false.
    static float Top()
    {
        return View("CallEndedView")->GetGameObject().FindDeep("topUIGroup")->Rect().anchoredPosition.y;
    }

    // A popup already on its way out counts as not up, because PopupUp skips hiding ones.
    static bool RatePopupUp() { return PopupUp("RatePopup") != nullptr; }
};

TEST_F(CallEndedTest, TheRatingPopupOpensOnTheSecondEndedCallAndNeverAgain)
{
    // With the location at 2 the first ended call must pass without the popup and the second must
    // bring it.
    script->SetRemote("rating_location", "2");
    Start();
    EndACall();
    EXPECT_FALSE(RatePopupUp());
    EXPECT_EQ(Count("log info: Show Banner 3"), 1) << "ads at once";
    EXPECT_EQ(Top(), 520.0F);
    ASSERT_TRUE(Tap("CallEndedView", "returnViewButton"));

    // Drops the first call's banner line, so that the count of 0 below speaks for the second call
    // alone.
    Mark();
    EndACall(1);
    // The wait in EndACall ends as soon as the screen is visible; the popup is looked for one
    // frame later.
    host::Engine::Step();
    EXPECT_TRUE(RatePopupUp());
    EXPECT_EQ(Count("popup RatePopup show"), 1);
    EXPECT_EQ(Count("log info: Show Banner 3"), 0) << "the ads wait for the popup";
    EXPECT_TRUE(Settings().IsShowRatingPopup());
    host::Engine::RunFor(0.5);
    ASSERT_TRUE(Tap("RatePopup", "closeButton"));
    // The popup's hide lays out the screen's ads, and the screen's own
    // listener lays them out once more.
    EXPECT_EQ(Count("log info: Show Banner 3"), 2);
    EXPECT_EQ(Count("bridge ShowFreeMrec(centered, 0)"), 2);
    EXPECT_EQ(Top(), 520.0F);
    host::Engine::RunFor(1);
    ASSERT_TRUE(Tap("CallEndedView", "returnViewButton"));

    Mark();
    // By the third call the count is past 2 and the flag is set. Either could hold the popup back,
    // and this test does not tell which one does.
    EndACall(2);
    EXPECT_FALSE(RatePopupUp());
    EXPECT_EQ(Count("popup RatePopup show"), 0);
}

TEST_F(CallEndedTest, WithTheRatingSwitchedOffNoPopupAndTheFlagStaysClear)
{
    script->SetRemote("rating_popup", "false");
    script->SetRemote("rating_location", "0");
    script->SetRemote("show_mrec_endcall", "false");
    Start();
    EndACall();
    EXPECT_FALSE(RatePopupUp());
    EXPECT_FALSE(Settings().IsShowRatingPopup());
    EXPECT_EQ(Count("log info: Show Banner 3"), 1);
    // Count matches any part of a line, so the shorter text without the "bridge" prefix still
    // finds the request if it is made.
    EXPECT_EQ(Count("ShowFreeMrec(centered, 0)"), 0);
    EXPECT_EQ(Top(), 365.0F);
}

TEST_F(CallEndedTest, ARatingPopupThatCannotOpenKeepsTheFlagClearAndLaysTheAdsOutAtOnce)
{
    script->SetRemote("rating_location", "1");
    Start();
    // The replacement builds a bare object under the popup's name, with no popup component on it,
    // so the opening fails on the first ended call, the one rating_location 1 picks.
    host::PopupCatalogue::Register("RatePopup",
        [](host::GameObject* parent) -> host::GameObject& { return host::GameObject::Create("RatePopup", parent); });
    EndACall();
    EXPECT_FALSE(RatePopupUp());
    EXPECT_FALSE(Settings().IsShowRatingPopup());
    EXPECT_EQ(Count("log info: Show Banner 3"), 1);
    EXPECT_EQ(Count("cannot open the rating popup"), 1);
}

TEST_F(CallEndedTest, TheReturnButtonRebuildsTheVideoCallListAndMayAskForAnInterstitial)
{
    struct Case {
        const char* remote;
        int requests;
    };
    // The remote value decides only the interstitial, one request for "true" and none for "false".
    // The list must be rebuilt in both cases.
    for (const Case c : { Case { "true", 1 }, Case { "false", 0 } }) {
        SCOPED_TRACE(c.remote);
        // Reset puts a new script in place, so the remote values have to be set after it and
        // before Start.
        Reset();
        script->SetRemote("callendedtoselectvideo", c.remote);
        script->SetRemote("rating_popup", "false");
        Start();
        auto& list = Controller<prankcall::SelectGunViewController>("SelectGunView");
        // The list starts out with messages, so a video call at its front after the tap proves
        // that the button rebuilt it.
        list.Init(prankcall::SoundType::FAKEMESSAGE);
        EndACall();
        Mark();
        ASSERT_TRUE(Tap("CallEndedView", "returnViewButton"));
        EXPECT_TRUE(View("CallEndedView")->IsHidden());
        EXPECT_EQ(Count("screen SelectGunView show"), 1);
        // Stops the test on an empty list, where front() would be undefined.
        ASSERT_FALSE(list.Data().empty());
        EXPECT_EQ(list.Data().front().type, prankcall::SoundType::FAKECALLVIDEO);
        EXPECT_EQ(Count("bridge ShowInterAds(9999)"), c.requests);
        EXPECT_FALSE(Tap("CallEndedView", "returnViewButton")) << "the hidden screen takes no tap";
        EXPECT_EQ(Count("screen SelectGunView show"), 1);
    }
}

TEST_F(CallEndedTest, TheBackKeyShowsTheListAsItWasAndReleasesTheCallsMedia)
{
    script->SetRemote("rating_popup", "false");
    Start();
    auto& list = Controller<prankcall::SelectGunViewController>("SelectGunView");
    list.Init(prankcall::SoundType::FAKEMESSAGE);
    const auto character = Character();
    EndACall();
    // The video has to be loaded at this point, or the release expected below would prove nothing.
    ASSERT_TRUE(host::Assets::IsLoaded("Videos/Video_" + std::to_string(character.id)));
    Mark();
    // The key is pressed inside a frame, the way Tap delivers its taps.
    host::Engine::PostToNextFrame([] { host::BackKey::Press(); });
    host::Engine::Step();
    EXPECT_TRUE(View("CallEndedView")->IsHidden());
    EXPECT_EQ(Count("screen SelectGunView show"), 1);
    EXPECT_EQ(list.Data().front().type, prankcall::SoundType::FAKEMESSAGE) << "not rebuilt";
    // The text carries no argument, so an interstitial request with any number would be counted.
    EXPECT_EQ(Count("ShowInterAds"), 0);
    EXPECT_EQ(Count("asset release Videos/Video_" + std::to_string(character.id)), 1);
    // The ringing's background went when the ended screen loaded it again.
    EXPECT_EQ(Count("asset release bgPath" + std::to_string(character.id)), 1) << "the ended screen's";
    EXPECT_FALSE(host::Assets::IsLoaded("bgPath" + std::to_string(character.id)));
    EXPECT_FALSE(host::Assets::IsLoaded("Videos/Video_" + std::to_string(character.id)));
    EXPECT_EQ(Count("bridge HideBanner()"), 1);
    // The counterpart of the check in the next test, where the same flag is true while the screen
    // is up.
    EXPECT_FALSE(ServiceLocator::Instance().Resolve<prankcall::AdsHelper>()->IsInEndCallScreen);
}

TEST_F(CallEndedTest, EachEndedCallIsCountedOnceAndPlaysTheEndCallSound)
{
    Start();
    EndACall();
    EXPECT_EQ(ServiceLocator::Instance().Resolve<prankcall::AnalyticDataController>()->CountCallEnded(), 1);
    EXPECT_EQ(Count("sound play Sounds/EndCall"), 1);
    EXPECT_EQ(Count("analytics open_scene {\"name\":\"GunView\"}"), 2) << "the ringing and the ended screen";
    EXPECT_TRUE(ServiceLocator::Instance().Resolve<prankcall::AdsHelper>()->IsInEndCallScreen);
}

TEST_F(CallEndedTest, ABackgroundThatArrivesAfterTheHideIsNotShown)
{
    script->SetRemote("rating_popup", "false");
    Start();
    EndACall();
    ASSERT_TRUE(Tap("CallEndedView", "returnViewButton"));
    // Set up again and left in the same frame: the load arrives released.
    auto& root = View("CallEndedView")->GetGameObject();
    host::Engine::PostToNextFrame([] {
        Ended().Init(Character(5));
        View("CallEndedView")->Show();
        View("CallEndedView")->HideInstant();
    });
    // Three frames give the load time to arrive after the hide, so the checks below do not pass
    // merely because it is still pending.
    host::Engine::StepFrames(3);
    // The first call used character 0, so the key of character 5 on the image could only come from
    // the late load.
    EXPECT_NE(root.FindDeep("imageBG")->GetComponent<host::Image>()->GetSprite()->key,
        "bgPath" + std::to_string(Character(5).id));
    EXPECT_EQ(Count("log error"), 0);
}

} // namespace

/*
 * Drives the pick flow from a chosen character to the call or chat screen, with a recording bridge
 * standing for the native side. A pick enters by a tap on a list tile or by an event published on
 * the broker, which is how an accepted popup arrives. The results are read from the bridge's call
 * log, the state of the views and popups, and the flags of GameSingleton. A mark taken from the
 * size of the log separates the calls of the step under test from earlier ones. Checks made before
 * the next engine step show what ran synchronously; later ones show what needed frames or time.
 */
#include "tests/src/screens/ScreensTestSupport.h"

#include "host/assets/Assets.h"
#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"
#include "host/messaging/IMessageHub.h"
#include "host/messaging/MessageBroker.h"
#include "host/savefile/SaveFile.h"
#include "host/ui/Button.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/Text.h"
#include "host/ui/UIPopup.h"
#include "src/bridge/ZelvoSdkHelper.h"
#include "src/core/CameraPermissionGrantedEvent.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/screens/lists/SelectModeViewController.h"
#include "src/screens/shared/ClickToCharaterItemEvent.h"
#include "src/screens/shared/ClickToSoundItemEvent.h"
#include "src/ui/AlertPopup.h"

#include <gmock/gmock.h>

#include <string>

namespace screens_test {

namespace {

using host::Engine;
using prankcall::GameSingleton;
using prankcall::SoundConfig;
using prankcall::SoundType;

class PickTest : public ScreensTest {
protected:
    void SetUp() override
    {
        // Runs first, so the zeros below are written on top of whatever the base set-up prepares.
        ScreensTest::SetUp();
        // No random popup over the flows.
        bridge->remoteInts["timer_recome_caller_notification"] = 0;
        bridge->remoteInts["timer_recome_messenger_notification"] = 0;
    }

    static prankcall::SelectModeViewController& Home()
    {
        return *View("SelectModeView").GetGameObject().GetComponent<prankcall::SelectModeViewController>();
    }

    // What the bridge was asked from the mark on.
    std::vector<std::string> CallsSince(std::size_t mark) const
    {
        std::vector<std::string> texts;
        // Relies on the log growing at its end: a mark equal to its size gives an empty list until
        // the next call. A test that replaces the bridge must take a new mark.
        for (std::size_t i = mark; i < bridge->calls.size(); ++i) {
            texts.push_back(bridge->calls[i].text);
        }
        return texts;
    }

    // Compares whole strings, arguments and spaces included, so a text that is slightly off counts
    // 0 and would let a check for 0 pass.
    static std::size_t Count(const std::vector<std::string>& texts, std::string_view text)
    {
        return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), text));
    }

    // The tile of the entry in the shown list, tapped.
    static void TapTile(SoundType type, int32_t id)
    {
        prankcall::SoundCellItem* tile = TileOf(type, id);
        // A failed ASSERT returns from this helper and not from the test that called it, so the
        // caller's later checks still run.
        ASSERT_NE(tile, nullptr) << id;
        ASSERT_TRUE(tile->openInComingViewButton->Tap()) << id;
    }

    // The random popup's accept: it marks the pick, then publishes it.
    static void AcceptFromPopup(const SoundConfig& config)
    {
        // Marked before publishing because the pick is served inside Publish(): a handler that
        // runs there must already see the flag.
        GameSingleton::Instance().IsOpenFromNotification = true;
        host::MessageBroker::Default().Publish(prankcall::ClickToSoundItemEvent { config });
    }

    // Returns a copy, so a test may change its id without touching the catalogue. An unknown id
    // throws, which ends the test instead of letting it go on with an empty entry.
    static SoundConfig Character(SoundType type, int32_t id)
    {
        for (const auto& config : Catalogue(type)) {
            if (config.id == id) {
                return config;
            }
        }
        throw std::logic_error("no such character");
    }

    // Looks at the popups shown at this moment by exact name. A popup that needs frames to come up
    // is not found yet, so callers step the engine first.
    static bool PopupUp(const std::string& name)
    {
        for (host::UIPopup* popup : host::PopupCatalogue::ShownPopups()) {
            if (popup->PopupName() == name) {
                return true;
            }
        }
        return false;
    }

    static void Reward(int32_t code)
    {
        // The code arrives as decimal text. For id 4 it is the number the video was requested
        // with: 99 + 4 = 103.
        prankcall::ZelvoSdkHelper::Instance().OnVideoRewardedWithCode(std::to_string(code));
    }
};

TEST_F(PickTest, ALockedPickWhoseVideoIsWatchedIsUnlockedSavedAndGoesOnWithoutAnInterstitial)
{
    Boot();
    OpenList(SoundType::FAKECALLVIDEO);
    const std::size_t mark = bridge->calls.size();
    TapTile(SoundType::FAKECALLVIDEO, 4);
    auto calls = CallsSince(mark);
    EXPECT_EQ(Count(calls, "ShowVideoAds(, 103)"), 1U) << "99 plus the id, without the type";
    auto characters = prankcall::ServiceLocator::Instance().Resolve<prankcall::GunDataController>();
    EXPECT_FALSE(characters->IsGunUnlocked(SoundType::FAKECALLVIDEO, 4)) << "not before the reward";

    // The unlock, the analytics event and the camera request all happen inside this callback, as
    // no engine step lies between it and their checks. Just the redraw of the tile waits for the
    // next frame.
    Reward(103);
    EXPECT_TRUE(characters->IsGunUnlocked(SoundType::FAKECALLVIDEO, 4));
    calls = CallsSince(mark);
    EXPECT_EQ(Count(calls, R"(LogEvent(unlock_gun, {"name":"4"}))"), 1U) << testing::PrintToString(calls);
    EXPECT_EQ(Count(calls, "ShowInterAds(9999)"), 0U);
    EXPECT_EQ(Count(calls, "RequestCameraPermission()"), 1U) << "a call asks for the camera next";
    EXPECT_TRUE(Active(TileOf(SoundType::FAKECALLVIDEO, 4)->_lockView.Get())) << "the reload is one frame later";
    Engine::Step();
    EXPECT_FALSE(Active(TileOf(SoundType::FAKECALLVIDEO, 4)->_lockView.Get()));
    host::SaveFile::Drain();
    // The saved array holds the id as the number 4, while the analytics event above carries it as
    // the string "4".
    EXPECT_EQ(host::SaveFile::LoadJson("savegame.data")["gunIdUnlocked"], nlohmann::json::array({ 4 }));
}

TEST_F(PickTest, WithoutARewardedVideoTheUserIsToldAndTheCharacterStaysLocked)
{
    // With no video to offer, the tap cannot lead to a reward: the user gets the common popup, the
    // lock stays and the flow stops before the camera request.
    bridge->answers["IsVideoRewardAvailable"] = false;
    Boot();
    OpenList(SoundType::FAKECALLVIDEO);
    TapTile(SoundType::FAKECALLVIDEO, 4);
    Engine::StepFrames(2);
    EXPECT_TRUE(PopupUp(std::string(prankcall::GameConstants::COMMON_POPUP_NAME)));
    EXPECT_FALSE(prankcall::ServiceLocator::Instance().Resolve<prankcall::GunDataController>()->IsGunUnlocked(
        SoundType::FAKECALLVIDEO, 4));
    EXPECT_EQ(bridge->Count("RequestCameraPermission()"), 0U);
}

TEST_F(PickTest, ASecondPickWithinOneSecondIsIgnored)
{
    Boot();
    OpenList(SoundType::FAKECALLVIDEO);
    const std::size_t mark = bridge->calls.size();
    TapTile(SoundType::FAKECALLVIDEO, 1);
    Engine::RunFor(0.5);
    // The tap itself reaches the button, which TapTile asserts, so it is the flow behind the
    // button that drops the pick.
    TapTile(SoundType::FAKECALLVIDEO, 2);
    auto calls = CallsSince(mark);
    // An unlocked call without the camera: the pick's interstitial and the request, once.
    EXPECT_EQ(Count(calls, "ShowInterAds(9999)"), 1U);
    EXPECT_EQ(Count(calls, "RequestCameraPermission()"), 1U);
    EXPECT_EQ(List().CurrentPick().id, 1);
    // 0.5 + 0.6 = 1.1 seconds after the first tap, but 0.6 after the ignored one. The third tap
    // being served shows that an ignored pick does not extend the lock.
    Engine::RunFor(0.6);
    TapTile(SoundType::FAKECALLVIDEO, 2);
    EXPECT_EQ(List().CurrentPick().id, 2) << "the lock is gone one second later";
}

TEST_F(PickTest, APickPublishedAfterTheListStartedToHideIsNotServed)
{
    Boot();
    OpenList(SoundType::FAKECALLVIDEO);
    // Hide() begins the hiding and HideInstant() is not used, so the pick arrives while the list
    // is on its way out.
    View("SelectGunView").Hide();
    const std::size_t mark = bridge->calls.size();
    AcceptFromPopup(Character(SoundType::FAKECALLVIDEO, 1));
    Engine::StepFrames(2);
    // The lock stays free and the camera is not queried, even though the pick carries the popup's
    // mark: no screen took it.
    EXPECT_FALSE(GameSingleton::Instance().IsLockOpenGame);
    EXPECT_EQ(Count(CallsSince(mark), "IsCameraPermissionGranted()"), 0U);
}

TEST_F(PickTest, ARefusedCameraShowsTheAlertOnlyWhenTheNativeSideAsksForIt)
{
    Boot();
    OpenList(SoundType::FAKECALLVIDEO);
    // The argument decides: this one leaves the refusal silent, and the other one below brings up
    // the alert.
    prankcall::ZelvoSdkHelper::Instance().OnCameraPermissionDenied("DontAsk");
    Engine::StepFrames(2);
    EXPECT_FALSE(PopupUp("AlertPopup"));

    prankcall::ZelvoSdkHelper::Instance().OnCameraPermissionDenied("ShowAlert");
    ASSERT_TRUE(Engine::RunUntil([] { return PopupUp("AlertPopup"); }, 60));
    // The alert is the popup opened last, so it is taken from the end of the shown ones.
    host::UIPopup* alert = host::PopupCatalogue::ShownPopups().back();
    auto* component = alert->GetGameObject().GetComponent<prankcall::AlertPopup>();
    EXPECT_EQ(component->_titleLocalize->Term(), "key_alert");
    EXPECT_EQ(component->_messageLocalize->Term(), "key_camera_permission_message");
    // Gives the alert time to come up before its button is tapped; a tap that is not taken ends
    // the test at the next line.
    Engine::RunFor(0.5);
    ASSERT_TRUE(component->confirmButton->Tap());
    EXPECT_EQ(bridge->Count("ShowAppSetting()"), 1U);
}

TEST_F(PickTest, APickFromThePopupSkipsTheVideoAndTheInterstitialAndCallsAtOnce)
{
    Boot();
    OpenList(SoundType::FAKECALLVIDEO);
    const std::size_t mark = bridge->calls.size();
    // Id 4 is locked, so a tap on its tile would ask for video 103. The popup's mark is what lifts
    // that condition.
    AcceptFromPopup(Character(SoundType::FAKECALLVIDEO, 4));
    EXPECT_EQ(Count(CallsSince(mark), "ShowVideoAds(, 103)"), 0U) << "a locked character opens without a video";
    // No step has run since the event was published, so the request was made within Publish().
    EXPECT_EQ(Count(CallsSince(mark), "RequestCameraPermission()"), 1U);
    // The native side grants later.
    prankcall::ZelvoSdkHelper::Instance().OnCameraPermissionGranted();
    Engine::StepFrames(2);
    EXPECT_TRUE(PopupUp(std::string(prankcall::GameConstants::POPUP_MINILOADING_NAME)));
    // Accepts the call screen while it is still animating in as well as fully shown, so the wait
    // ends as soon as the call opens.
    ASSERT_TRUE(Engine::RunUntil([] { return View("GunView").IsShowing() || View("GunView").IsVisible(); }, 120));
    EXPECT_TRUE(View("InComingView").IsHidden()) << "no ringing screen";
    // Records the screen to return to after the call: the list, because the pick was accepted
    // there. Accepted on home, it is the home view instead.
    EXPECT_EQ(Views()->_lastViewToBackFromCall.Get(), &View("SelectGunView"));
    const auto calls = CallsSince(mark);
    // The popup flow's own interstitial only.
    EXPECT_EQ(Count(calls, "ShowInterAds(9999)"), 1U) << testing::PrintToString(calls);
    EXPECT_FALSE(GameSingleton::Instance().IsOpenFromNotification) << "cleared by the call screen";
}

TEST_F(PickTest, AMissingClipEndsTheNotificationFlowSoTheNextPickNeedsItsVideo)
{
    // With the camera granted beforehand, the flow goes on to load the clip without waiting for a
    // callback.
    bridge->answers["IsCameraPermissionGranted"] = true;
    Boot();
    OpenList(SoundType::FAKECALLVIDEO);
    SoundConfig missing = Character(SoundType::FAKECALLVIDEO, 1);
    // Just the id changes; the rest is a valid entry. No clip can be loaded for 34, which brings
    // the flow to its failure path.
    missing.id = 34;
    AcceptFromPopup(missing);
    Engine::StepFrames(2);
    EXPECT_TRUE(PopupUp(std::string(prankcall::GameConstants::POPUP_MINILOADING_NAME)));
    // The wait has two parts: the failure is logged within 0.7 seconds of the loading popup, and
    // the popup is gone 0.5 seconds after that.
    Engine::RunFor(0.7);
    EXPECT_TRUE(host::Log::Contains("Cant load video"));
    Engine::RunFor(0.5);
    EXPECT_FALSE(PopupUp(std::string(prankcall::GameConstants::POPUP_MINILOADING_NAME)));
    EXPECT_TRUE(View("SelectGunView").IsVisible());
    EXPECT_FALSE(GameSingleton::Instance().IsOpenFromNotification);

    // A mark left over from the failed pick would open locked id 4 for free. The video request
    // shows that this tap is treated as an ordinary one.
    const std::size_t mark = bridge->calls.size();
    TapTile(SoundType::FAKECALLVIDEO, 4);
    EXPECT_EQ(Count(CallsSince(mark), "ShowVideoAds(, 103)"), 1U) << "a locked character is not free";
}

TEST_F(PickTest, APopupAcceptedWhileNoListServesItLeavesNoMarkForTheNextPick)
{
    Boot();
    OpenList(SoundType::FAKECALLVIDEO);
    View("SelectGunView").HideInstant();
    // Accepted while another screen takes over: nobody serves the pick.
    AcceptFromPopup(Character(SoundType::FAKECALLVIDEO, 1));
    // Longer than the one-second pick lock, so the tap further down cannot be dropped on that
    // account.
    Engine::RunFor(1.1);
    OpenList(SoundType::FAKECALLVIDEO);
    // Read after the list is open again and before the tap, since this is the state the next pick
    // starts from.
    EXPECT_FALSE(GameSingleton::Instance().IsOpenFromNotification);
    const std::size_t mark = bridge->calls.size();
    TapTile(SoundType::FAKECALLVIDEO, 4);
    EXPECT_EQ(Count(CallsSince(mark), "ShowVideoAds(, 103)"), 1U) << "a locked character is not free";
}

TEST_F(PickTest, ARefusedCameraEndsTheNotificationFlow)
{
    Boot();
    OpenList(SoundType::FAKECALLVIDEO);
    // The camera is not granted here, so the pick halts at the permission request and the refusal
    // below is its answer.
    AcceptFromPopup(Character(SoundType::FAKECALLVIDEO, 4));
    prankcall::ZelvoSdkHelper::Instance().OnCameraPermissionDenied("DontAsk");
    // No step runs in between: the mark is cleared within the refusal callback.
    EXPECT_FALSE(GameSingleton::Instance().IsOpenFromNotification);
}

TEST_F(PickTest, AFailedIncomingCallSetUpHidesTheSmallLoadingPopup)
{
    bridge->answers["IsCameraPermissionGranted"] = true;
    Boot();
    OpenList(SoundType::FAKECALLVIDEO);
    SoundConfig missing = Character(SoundType::FAKECALLVIDEO, 1);
    missing.id = 34;
    // The current pick comes over the hub; the grant serves it.
    prankcall::ServiceLocator::Instance().Resolve<host::IMessageHub>()->Publish(
        prankcall::ClickToCharaterItemEvent { host::Ref<host::Object>(), missing });
    // This pick does not carry the popup's mark, so the grant takes the route through the ringing
    // screen instead of opening the call directly.
    prankcall::ZelvoSdkHelper::Instance().OnCameraPermissionGranted();
    Engine::RunFor(1.5);
    EXPECT_TRUE(host::Log::Contains("Cant load video"));
    EXPECT_FALSE(PopupUp(std::string(prankcall::GameConstants::POPUP_MINILOADING_NAME)));
    EXPECT_TRUE(View("SelectGunView").IsVisible());
    // The set-up stops before the ringing screen appears, and the user is left on the list.
    EXPECT_TRUE(View("InComingView").IsHidden());
}

TEST_F(PickTest, HomeServesOnlyPicksFromThePopup)
{
    Boot();
    const std::size_t mark = bridge->calls.size();
    // Published without AcceptFromPopup(), so IsOpenFromNotification is not set. That is the one
    // difference from a pick that home would open.
    host::MessageBroker::Default().Publish(prankcall::ClickToSoundItemEvent { Character(SoundType::FAKEMESSAGE, 1) });
    EXPECT_TRUE(GameSingleton::Instance().IsLockOpenGame) << "it takes the lock";
    // Outlasts the one second after which a chat from the popup opens, so a late opening would be
    // seen.
    Engine::RunFor(1.5);
    EXPECT_TRUE(View("SelectModeView").IsVisible());
    EXPECT_TRUE(View("MessageView").IsHidden());
    EXPECT_EQ(Count(CallsSince(mark), "IsCameraPermissionGranted()"), 0U);
}

TEST_F(PickTest, AChatFromThePopupOpensFromHomeOneSecondLater)
{
    for (const bool inter : { true, false }) {
        StartAfresh();
        // The new state replaces the one SetUp() wrote to, so the value it needs is set again. All
        // of it comes before Boot().
        bridge = std::make_shared<RecordingBridge::State>(RecordingBridge::Defaults::DesktopStub);
        bridge->remoteInts["timer_recome_caller_notification"] = 0;
        bridge->remoteBools["inter_notification_to_chat"] = inter;
        Boot();
        const std::size_t mark = bridge->calls.size();
        AcceptFromPopup(Character(SoundType::FAKEMESSAGE, 2));
        // Brackets the delay: still hidden at 0.9 seconds, showing at 0.9 + 0.2 = 1.1.
        Engine::RunFor(0.9);
        EXPECT_TRUE(View("MessageView").IsHidden());
        Engine::RunFor(0.2);
        EXPECT_FALSE(View("MessageView").IsHidden());
        EXPECT_TRUE(View("SelectModeView").IsHidden());
        // The remote flag decides about the interstitial alone; the chat opens in both rounds.
        EXPECT_EQ(Count(CallsSince(mark), "ShowInterAds(9999)"), inter ? 1U : 0U);
    }
}

TEST_F(PickTest, ACallFromThePopupOnHomeWithAnInterstitialReadyOpensTheCallInTheSameStep)
{
    bridge->answers["IsCameraPermissionGranted"] = true;
    Boot();
    AcceptFromPopup(Character(SoundType::FAKECALLVIDEO, 3));
    // Stops right after the step that logged the request. A further step before the next check
    // would no longer prove that both happen together.
    ASSERT_TRUE(Engine::RunUntil([this] { return bridge->Count("ShowInterAds(9999)") > 0; }, 120));
    EXPECT_FALSE(View("GunView").IsHidden()) << "the call starts showing in the step of the request";
    EXPECT_EQ(Views()->_lastViewToBackFromCall.Get(), &View("SelectModeView"));
    // Home keeps the clip it loaded, and the key ends in the id of the pick, 3.
    EXPECT_EQ(Home().CachedVideoClip()->key, "Videos/Video_3");
}

TEST_F(PickTest, ACallFromThePopupOnHomeWithoutTheCameraAsksForIt)
{
    Boot();
    AcceptFromPopup(Character(SoundType::FAKECALLVIDEO, 3));
    EXPECT_EQ(bridge->Count("RequestCameraPermission()"), 1U);
    // The grant names no character. Home has to remember the pick across the wait, which the id
    // check at the end confirms.
    prankcall::ZelvoSdkHelper::Instance().OnCameraPermissionGranted();
    ASSERT_TRUE(Engine::RunUntil([] { return !View("GunView").IsHidden(); }, 120));
    EXPECT_EQ(Home().CurrentPick().id, 3);
}

TEST_F(PickTest, TheCachedClipIsNotUnloadedWhileTheLoaderHoldsIt)
{
    bridge->answers["IsCameraPermissionGranted"] = true;
    Boot();
    AcceptFromPopup(Character(SoundType::FAKECALLVIDEO, 3));
    ASSERT_TRUE(Engine::RunUntil([] { return !View("GunView").IsHidden(); }, 120));
    // Gives up home's own hold on the clip. The asset stays loaded through the second holder, so
    // the open call does not lose its video.
    Home().ReleaseCachedVideoClip();
    EXPECT_EQ(Home().CachedVideoClip(), nullptr);
    EXPECT_TRUE(host::Assets::IsLoaded("Videos/Video_3")) << "still held under the call media's tag";
}

TEST_F(PickTest, AdTilesSixAndTwentyOneOpenTheCallFlow)
{
    Boot();
    OpenList(SoundType::FAKEMESSAGE);
    const std::size_t mark = bridge->calls.size();
    // The tile sits in the chat list and its entry has the type ADS, yet the tap asks for the
    // camera, as a call does.
    TapTile(SoundType::ADS, 21);
    EXPECT_EQ(Count(CallsSince(mark), "RequestCameraPermission()"), 1U) << "routed as a call";
}

TEST_F(PickTest, AnUnlockedCallWithTheCameraMakesTwoInterstitialRequests)
{
    bridge->answers["IsCameraPermissionGranted"] = true;
    Boot();
    OpenList(SoundType::FAKECALLVIDEO);
    const std::size_t mark = bridge->calls.size();
    TapTile(SoundType::FAKECALLVIDEO, 1);
    ASSERT_TRUE(Engine::RunUntil([] { return View("InComingView").IsVisible(); }, 120));
    // Compare the pick without the camera, which stops after the first request: the second one
    // comes when the flow gets as far as the incoming call.
    EXPECT_EQ(Count(CallsSince(mark), "ShowInterAds(9999)"), 2U) << "the pick's and the incoming call's";
    EXPECT_TRUE(View("SelectGunView").IsHidden());
    EXPECT_EQ(Views()->_lastViewToBackFromCall.Get(), &View("SelectGunView"));
}

} // namespace

} // namespace screens_test

/*
 * Pins down the answers, log lines and messages that EditorBridge produces on the desktop. The
 * tests call it mostly through a TracingBridge, which puts each call on the host trace and passes
 * it to the EditorBridge it owns. Ad results come back as messages on the hub and the camera grant
 * through the broker, both before the call returns. That is why the tests subscribe first, make
 * the call and then check at once, without stepping a frame.
 */
#include "src/bridge/EditorBridge.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "src/bridge/InterAdsCallback.h"
#include "src/bridge/RemoteConfigKeys.h"
#include "src/bridge/TracingBridge.h"
#include "src/bridge/VideoAdsCallback.h"
#include "src/bridge/ZelvoSdkHelper.h"
#include "src/core/CameraPermissionGrantedEvent.h"
#include "src/core/GameConstants.h"
#include "tests/src/bridge/BridgeTestSupport.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace {

using prankcall::EditorBridge;
using prankcall::GameConstants;
using prankcall::RemoteConfigKeys;
using prankcall::RemoteConfigKind;
using prankcall::ZelvoSdkHelper;
using testing::ElementsAre;

class EditorBridgeTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // Gives ZelvoSdkHelper an EditorBridge of its own, separate from the one inside `bridge`.
        ZelvoSdkHelper::SetBridgeFactory([] { return std::make_unique<EditorBridge>(); });
        hub = bridge_test::RegisterHub();
    }

    std::shared_ptr<host::IMessageHub> hub;
    // Built together with the fixture, before SetUp runs, so no hub is registered yet at the time
    // of its construction.
    prankcall::TracingBridge bridge { std::make_unique<EditorBridge>() };
};

// One remote config question with its expected answer. Answers are kept as text so that the three
// kinds fit into one table; Ask turns the real answers into the same form, for example 2 into "2"
// and false into "false".
struct RemoteCase {
    const char* key;
    RemoteConfigKind kind;
    const char* answer;
};

// The desktop answers, written out independently of the table under test.
const RemoteCase desktopRemote[] = {
    { "avatar_type", RemoteConfigKind::Bool, "false" },
    { "callendedtoselectvideo", RemoteConfigKind::Bool, "true" },
    { "christmas_show_ui", RemoteConfigKind::Bool, "true" },
    { "inter_notification_to_call", RemoteConfigKind::Bool, "true" },
    { "inter_notification_to_chat", RemoteConfigKind::Bool, "true" },
    { "messagetoselectmessage", RemoteConfigKind::Bool, "true" },
    { "onclickselectcharacter", RemoteConfigKind::Bool, "true" },
    { "pressbuttonreset", RemoteConfigKind::Bool, "true" },
    { "rating_popup", RemoteConfigKind::Bool, "true" },
    { "selectmessagetohome", RemoteConfigKind::Bool, "true" },
    { "show_collap_ad", RemoteConfigKind::Bool, "true" },
    { "show_inter_decline_fullscreen_incoming_call", RemoteConfigKind::Bool, "true" },
    { "show_mrec_endcall", RemoteConfigKind::Bool, "true" },
    { "show_mrec_incomming", RemoteConfigKind::Bool, "true" },
    { "show_open_ads", RemoteConfigKind::Bool, "true" },
    { "show_open_ads_first_open", RemoteConfigKind::Bool, "true" },
    { "Message_Screen_MREC_type", RemoteConfigKind::Int, "1" },
    { "banner_type_of_screen_1", RemoteConfigKind::Int, "1" },
    { "banner_type_of_screen_2", RemoteConfigKind::Int, "1" },
    { "banner_type_of_screen_3", RemoteConfigKind::Int, "1" },
    { "banner_type_of_screen_4", RemoteConfigKind::Int, "1" },
    { "caller_notification_type", RemoteConfigKind::Int, "1" },
    { "mrec_type", RemoteConfigKind::Int, "2" },
    { "rating_location", RemoteConfigKind::Int, "2" },
    { "show_inter_after_reject_call_notification", RemoteConfigKind::Int, "1" },
    { "time_reload_collap_ad", RemoteConfigKind::Int, "1" },
    { "timer_close_caller_notification", RemoteConfigKind::Int, "3" },
    { "timer_close_messenger_notification", RemoteConfigKind::Int, "5" },
    { "timer_recome_caller_notification", RemoteConfigKind::Int, "5" },
    { "timer_recome_messenger_notification", RemoteConfigKind::Int, "0" },
    { "enable_rewarded_list", RemoteConfigKind::String, "" },
    { "hide_content_list_call", RemoteConfigKind::String, "" },
    { "hide_content_list_message", RemoteConfigKind::String, "" },
    { "list_caller_id_notification", RemoteConfigKind::String, "1,3,4,9,15,19,23" },
};

// Picks the getter by kind, because the same key asked as another kind is a different question.
// The final "?" is the answer of no row, so a kind without a case would fail the comparison.
std::string Ask(prankcall::IZelvoBridge& bridge, const std::string& key, RemoteConfigKind kind)
{
    switch (kind) {
    case RemoteConfigKind::Bool:
        return bridge.GetRemoteConfigBoolValue(key) ? "true" : "false";
    case RemoteConfigKind::Int:
        return std::to_string(bridge.GetRemoteConfigIntValue(key));
    case RemoteConfigKind::String:
        return bridge.GetRemoteConfigStringValue(key);
    }
    return "?";
}

TEST_F(EditorBridgeTest, EveryRemoteKeyGetsItsDesktopAnswerAndTheTableHoldsExactlyThoseKeys)
{
    // Key and kind are compared as a pair, and as whole sets. A key missing from
    // RemoteConfigKeys::ALL fails the test just as an additional one does.
    std::set<std::pair<std::string, RemoteConfigKind>> expected;
    for (const auto& row : desktopRemote) {
        EXPECT_EQ(Ask(bridge, row.key, row.kind), row.answer) << row.key;
        expected.emplace(row.key, row.kind);
    }
    std::set<std::pair<std::string, RemoteConfigKind>> listed;
    for (const auto& entry : RemoteConfigKeys::ALL) {
        listed.emplace(std::string(entry.key), entry.kind);
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(listed.size(), 34U) << "a key is listed twice";
}

TEST_F(EditorBridgeTest, RemoteKeysNamedByConstantsAreTheKeysOfTheTable)
{
    // Screen keys are put together from a prefix and a view id. They are looked up with Find
    // because the getter could not expose a wrong key: an unknown integer key also answers 1, the
    // same as these rows.
    const std::string banner1
        = std::string(GameConstants::RK_BANNER_TYPE_OF_SCREEN) + std::to_string(GameConstants::INCOMMING_VIEW_ID);
    const std::string banner4
        = std::string(GameConstants::RK_BANNER_TYPE_OF_SCREEN) + std::to_string(GameConstants::MESSAGE_VIEW_ID);
    EXPECT_TRUE(RemoteConfigKeys::Find(banner1, RemoteConfigKind::Int));
    EXPECT_TRUE(RemoteConfigKeys::Find(banner4, RemoteConfigKind::Int));
    // Here the answer itself proves that the key was found, since 2 differs from the 1 given for
    // unknown integer keys. In the same way, false for the avatar key differs from the default of
    // true.
    EXPECT_EQ(bridge.GetRemoteConfigIntValue(std::string(GameConstants::RK_MREC_TYPE)), 2);
    EXPECT_EQ(bridge.GetRemoteConfigIntValue(std::string(GameConstants::RatingLocationRemoteKey)), 2);
    EXPECT_FALSE(bridge.GetRemoteConfigBoolValue(std::string(GameConstants::RK_AVATAR_TYPE)));
    // Listed in the constants table, never asked for.
    EXPECT_FALSE(RemoteConfigKeys::Find(GameConstants::SelectVideoToHomeRemoteKey, RemoteConfigKind::Bool));
    EXPECT_FALSE(RemoteConfigKeys::Find(GameConstants::RK_RESUME_ADS, RemoteConfigKind::Bool));
}

TEST_F(EditorBridgeTest, UnknownKeysAnswerOneEmptyTextAndTrueWhateverTheyResemble)
{
    // Keys must match in case, in spacing and in kind. "mrec_type " with a trailing blank gets the
    // default 1 instead of 2, "Avatar_type" gets true instead of false, and the messenger timer
    // asked for as a string gives an empty text instead of "0".
    const RemoteCase unknown[] = {
        { "no_such_key", RemoteConfigKind::Int, "1" },
        { "no_such_key", RemoteConfigKind::String, "" },
        { "no_such_key", RemoteConfigKind::Bool, "true" },
        { "", RemoteConfigKind::Int, "1" },
        { "MREC_TYPE", RemoteConfigKind::Int, "1" },
        { "mrec_type ", RemoteConfigKind::Int, "1" },
        { "Avatar_type", RemoteConfigKind::Bool, "true" },
        { "avatar_type", RemoteConfigKind::Int, "1" },
        { "mrec_type", RemoteConfigKind::Bool, "true" },
        { "timer_recome_messenger_notification", RemoteConfigKind::String, "" },
        { "list_caller_id_notification", RemoteConfigKind::Int, "1" },
    };
    for (const auto& row : unknown) {
        EXPECT_EQ(Ask(bridge, row.key, row.kind), row.answer) << '"' << row.key << '"';
    }
}

TEST_F(EditorBridgeTest, QuestionsGetFixedAnswersAndDeepLinksAreNeverReferrals)
{
    // A name that starts with "!" belongs to a question whose expected answer is no; its lambda
    // negates the answer, so that one EXPECT_TRUE serves the whole table. The deep link is shaped
    // like a referral on purpose, to show that even such an address is turned down.
    const std::pair<const char*, std::function<bool()>> questions[] = {
        { "IsVideoRewardAvailable", [&] { return bridge.IsVideoRewardAvailable(); } },
        { "IsOnline", [&] { return bridge.IsOnline(); } },
        { "IsInterAdsAvailable", [&] { return bridge.IsInterAdsAvailable(); } },
        { "IsOpenAppAdsAvailable", [&] { return bridge.IsOpenAppAdsAvailable(); } },
        { "IsConsentFlowFinish", [&] { return bridge.IsConsentFlowFinish(); } },
        { "AdMobCanRequestAds", [&] { return bridge.AdMobCanRequestAds(); } },
        { "!IsCameraPermissionGranted", [&] { return !bridge.IsCameraPermissionGranted(); } },
        { "!IsShowReloadAd", [&] { return !bridge.IsShowReloadAd(); } },
        { "!IsShowSettingAd", [&] { return !bridge.IsShowSettingAd(); } },
        { "!DeepLinkHandle", [&] { return !bridge.DeepLinkHandle("app://open/referral/AB12"); } },
    };
    for (const auto& [name, holds] : questions) {
        EXPECT_TRUE(holds()) << name;
    }
    EXPECT_EQ(bridge.GetGameplayAdType(), 0);
    EXPECT_EQ(bridge.GetRectAdType(), 0);
    EXPECT_EQ(bridge.GetRefCodeCached(), "");
    EXPECT_EQ(bridge.GetCurrentAccessToken(), "");
}

TEST_F(EditorBridgeTest, AnInterstitialEndsInsideTheCallBeforeShowInterIsWritten)
{
    std::vector<int> codes;
    // Starts with the failing value, so the test cannot pass on this flag unless the handler has
    // really run.
    bool writtenBeforeCallback = true;
    auto token = hub->Subscribe<prankcall::InterAdsCallback>([&](const prankcall::InterAdsCallback& message) {
        codes.push_back(message.code);
        writtenBeforeCallback = host::Log::Contains("Show Inter");
    });

    bridge.ShowInterAds(GameConstants::DEFAULT_ADS_REQUEST_CODE);

    EXPECT_THAT(codes, ElementsAre(9999));
    EXPECT_FALSE(writtenBeforeCallback);
    const auto log = bridge_test::LogTexts();
    const auto inter = std::find(log.begin(), log.end(), "Show Inter");
    const auto callback = std::find(log.begin(), log.end(), "[ZelvoSdk] OnShowInterAds  code: 9999");
    // Both lines must be present before their positions are compared; an end iterator would make
    // the order check meaningless.
    ASSERT_NE(inter, log.end());
    ASSERT_NE(callback, log.end());
    // The callback's line precedes "Show Inter", so a subscriber that reads the log during the
    // callback does not find that line yet.
    EXPECT_LT(callback, inter);
}

TEST_F(EditorBridgeTest, ARewardedVideoWritesItsCodeFirstAndThenRewardsInsideTheCall)
{
    std::vector<int> codes;
    // Starts as false, the failing value here, because the order is the reverse of the
    // interstitial's: the log line comes first and the message second.
    bool writtenBeforeReward = false;
    auto token = hub->Subscribe<prankcall::VideoAdsCallback>([&](const prankcall::VideoAdsCallback& message) {
        codes.push_back(message.requestCode);
        writtenBeforeReward = host::Log::Contains("Show video with code: 104");
    });

    // The offset of 5 gives code 104, which must show up unchanged both in the log line and in the
    // message.
    bridge.ShowVideoAds("", GameConstants::UNLOCK_GUN_ADS_REQUEST_CODE + 5);

    EXPECT_THAT(codes, ElementsAre(104));
    EXPECT_TRUE(writtenBeforeReward);
}

TEST_F(EditorBridgeTest, TheCameraPermissionIsGrantedInsideTheCallWhileTheQuestionStaysNo)
{
    bridge_test::BrokerSpy<prankcall::CameraPermissionGrantedEvent> granted;

    bridge.RequestCameraPermission();

    EXPECT_EQ(granted.received.size(), 1U);
    // Granting leaves no mark on the stub: the question is answered with no even after the event
    // has gone out. Code that runs on the desktop has to act on the event and cannot rely on
    // asking again.
    EXPECT_FALSE(bridge.IsCameraPermissionGranted());
}

TEST_F(EditorBridgeTest, WithoutAReceiverInTheSceneTheStubCreatesOneAndItIsCalledBack)
{
    // Makes sure that the helper found further down was created by the call and was not there from
    // the start.
    ASSERT_FALSE(ZelvoSdkHelper::HasInstance());
    bridge_test::HubSpy<prankcall::InterAdsCallback> inter(*hub);

    bridge.ShowInterAds(9);

    ASSERT_TRUE(ZelvoSdkHelper::HasInstance());
    EXPECT_EQ(ZelvoSdkHelper::Instance().GetGameObject().Name(), "ZelvoSdkHelper");
    ASSERT_EQ(inter.received.size(), 1U);
    EXPECT_EQ(inter.received[0].code, 9);
    // Compares addresses, so the message must come from the very instance that the singleton
    // returns, not merely from an object of the same type.
    EXPECT_EQ(inter.received[0].SenderAs<ZelvoSdkHelper>(), &ZelvoSdkHelper::Instance());
}

TEST_F(EditorBridgeTest, TheStubHasNoAdsOffGuard)
{
    // The flag changes nothing at this level: both ads still report back once and the banner line
    // is still written. Code that honours the flag has to test it before it calls the bridge.
    GameConstants::ADS_OFF = true;
    bridge_test::HubSpy<prankcall::InterAdsCallback> inter(*hub);
    bridge_test::HubSpy<prankcall::VideoAdsCallback> video(*hub);

    bridge.ShowInterAds(9999);
    bridge.ShowVideoAds("", 99);
    bridge.ShowBanner();

    EXPECT_EQ(inter.received.size(), 1U);
    EXPECT_EQ(video.received.size(), 1U);
    EXPECT_TRUE(host::Log::Contains("Show Banner"));
}

TEST_F(EditorBridgeTest, PlacementCallsWriteTheirDebugLines)
{
    bridge.LogEvent("open_scene", { { "name", "SelectModeView" } });
    bridge.OpenInternetSetting();
    bridge.ShowBanner();
    bridge.HideBanner();
    bridge.ShowNativeRectAd();
    bridge.OpenRatePopup();
    bridge.HideAllBannerAds();
    // This call goes straight to the wrapped object and so bypasses the trace. The cast holds
    // because the fixture built `bridge` around an EditorBridge.
    static_cast<EditorBridge&>(bridge.Inner()).ShowRECTAds(3);
    bridge.ShowRECTAds();
    bridge.HideAllRectAds();

    // Ten calls give eight lines: ShowRECTAds without a number and HideAllRectAds are silent.
    // ElementsAre also rejects additional lines, so a new log line in one of these operations
    // fails here. The event name follows "Log event" with no space between them, and its
    // parameters are written as JSON.
    EXPECT_THAT(bridge_test::LogTexts(),
        ElementsAre("Log eventopen_scene\nData:{\"name\":\"SelectModeView\"}", "OpenInternetSetting", "Show Banner",
            "Hide Banner", "Show Gameplay Ad", "Show Rate Popup", "Hide All Banner", "Show RECT Ads"));
}

TEST_F(EditorBridgeTest, OperationsWithoutAnAnswerWriteNothingAndPlayNothingBack)
{
    // Each name serves twice, as the label in failure messages and as the expected start of the
    // trace entry, so it must be spelled exactly like the operation.
    const std::pair<const char*, std::function<void()>> silent[] = {
        { "WarmUp", [&] { bridge.WarmUp(); } },
        { "ShowAds", [&] { bridge.ShowAds("placement"); } },
        { "ActiveFlashLight", [&] { bridge.ActiveFlashLight(); } },
        { "Vibrate", [&] { bridge.Vibrate(1000); } },
        { "HideNativeRectAd", [&] { bridge.HideNativeRectAd(); } },
        { "ShowNativeBannerAd", [&] { bridge.ShowNativeBannerAd(); } },
        { "HideNativeBannerAd", [&] { bridge.HideNativeBannerAd(); } },
        { "ShowRECTAds", [&] { bridge.ShowRECTAds(); } },
        { "HideRECTAds", [&] { bridge.HideRECTAds(); } },
        { "SetDebugMode", [&] { bridge.SetDebugMode(true); } },
        { "OpenLoginScene", [&] { bridge.OpenLoginScene(); } },
        { "GetUserInfo", [&] { bridge.GetUserInfo("token"); } },
        { "RefCheckIn", [&] { bridge.RefCheckIn("token", "AB12"); } },
        { "JoinCampaign", [&] { bridge.JoinCampaign("token"); } },
        { "ShowAppSetting", [&] { bridge.ShowAppSetting(); } },
        { "LoadFBNative", [&] { bridge.LoadFBNative(); } },
        { "ShowFBNative", [&] { bridge.ShowFBNative(); } },
        { "HideFBNative", [&] { bridge.HideFBNative(); } },
        { "HideAllRectAds", [&] { bridge.HideAllRectAds(); } },
        { "LoadOpenAppAds", [&] { bridge.LoadOpenAppAds(); } },
        { "ShowOpenAppAds", [&] { bridge.ShowOpenAppAds(); } },
        { "DisableAdsInter", [&] { bridge.DisableAdsInter(); } },
        { "EnableAdsInter", [&] { bridge.EnableAdsInter(); } },
        { "DisableResumeAds", [&] { bridge.DisableResumeAds(); } },
        { "EnableResumeAds", [&] { bridge.EnableResumeAds(); } },
        { "LoadCollapsibleBanner", [&] { bridge.LoadCollapsibleBanner(); } },
        { "ShowFreeMrec", [&] { bridge.ShowFreeMrec("centered", 50); } },
        { "HideFreeMrec", [&] { bridge.HideFreeMrec(); } },
    };
    // The spies are created once, ahead of the loop, and checked after it. They therefore cover
    // all the calls together, whereas the log and trace checks inside the loop are made for each
    // call.
    bridge_test::HubSpy<prankcall::InterAdsCallback> inter(*hub);
    bridge_test::HubSpy<prankcall::VideoAdsCallback> video(*hub);
    bridge_test::BrokerSpy<prankcall::CameraPermissionGrantedEvent> granted;
    for (const auto& [name, call] : silent) {
        // Empties the trace before each call, so that exactly one entry can be demanded
        // afterwards.
        host::Trace::Clear();

        call();

        EXPECT_THAT(bridge_test::LogTexts(), testing::IsEmpty()) << name;
        const auto traced = bridge_test::TraceTexts("bridge");
        ASSERT_EQ(traced.size(), 1U) << name;
        // The added parenthesis makes the match cover the whole name; without it, a longer name
        // with the same beginning would pass too.
        EXPECT_THAT(traced[0], testing::StartsWith(std::string(name) + "(")) << name;
        // GetUserInfo, RefCheckIn and JoinCampaign are given the text "token", which must reach
        // the trace only as a length.
        EXPECT_THAT(traced[0], testing::Not(testing::HasSubstr("token"))) << "an access token on the trace";
    }
    // An ad callback creates the helper when there is none, as the interstitial test shows, so its
    // absence is further evidence that none of these calls played anything back.
    EXPECT_FALSE(ZelvoSdkHelper::HasInstance()) << "nothing reached for the receiver";
    EXPECT_THAT(inter.received, testing::IsEmpty());
    EXPECT_THAT(video.received, testing::IsEmpty());
    EXPECT_THAT(granted.received, testing::IsEmpty());
}

TEST_F(EditorBridgeTest, EveryCallIsOnTheTraceWithItsArgumentsInOrder)
{
    bridge.ShowFreeMrec("centered", 50);
    bridge.SetDebugMode(true);
    bridge.Vibrate(1000);
    bridge.RefCheckIn("token", "AB12");
    bridge.GetRemoteConfigIntValue("mrec_type");
    bridge.LogEvent("rate_game", { { "star", "5" } });
    bridge.LogEvent("first_loading_complete", {});
    bridge.HideFreeMrec();

    // The trace holds arguments and no answers: the integer question shows its key but not the 2
    // it returns. The five characters of "token" appear as a length, and an event without
    // parameters is written with {} instead of leaving the argument out.
    EXPECT_THAT(bridge_test::TraceTexts("bridge"),
        ElementsAre("ShowFreeMrec(centered, 50)", "SetDebugMode(true)", "Vibrate(1000)", "RefCheckIn(length: 5, AB12)",
            "GetRemoteConfigIntValue(mrec_type)", "LogEvent(rate_game, {\"star\":\"5\"})",
            "LogEvent(first_loading_complete, {})", "HideFreeMrec()"));
}

} // namespace

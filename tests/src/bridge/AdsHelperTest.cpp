/*
 * Checks the ad facade over two bridges: a recording one, whose answers the test sets and whose
 * calls it reads back, and the desktop stub, which reports back during the show call itself. With
 * the recording bridge a request goes from the facade to the bridge, and the test then publishes
 * the native callback on the hub, where its code picks the stored continuation to run. The order
 * of setup matters: the hub has to be registered before a facade is built, and the remote banner
 * and rectangle kinds have to be set by then, because the constructor reads them once. The
 * remaining tests follow the facade's own record of what is showing, which decides the hide calls
 * it sends before a show.
 */
#include "src/bridge/AdsHelper.h"

#include "host/engine/Log.h"
#include "src/bridge/EditorBridge.h"
#include "src/bridge/InterAdsCallback.h"
#include "src/bridge/TracingBridge.h"
#include "src/bridge/VideoAdsCallback.h"
#include "src/bridge/ZelvoSdkHelper.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "tests/src/bridge/BridgeTestSupport.h"
#include "tests/support/HostTest.h"
#include "tests/support/bridge/RecordingBridge.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using prankcall::AdsHelper;
using prankcall::GameConstants;
using prankcall::GameSingleton;
using prankcall::ServiceLocator;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::RecordingBridge;

// Owns copies of the request's texts, so a test can check them after the presenter has returned.
struct ShownPopup {
    std::string name;
    std::string title;
    std::string message;
    int baseSortingOrder;
    std::string stack;
};

// The facade over a recording bridge held by the root object; the test plays
// the native side's callbacks on the hub.
class AdsHelperTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // The hub has to be there before Build, as the facade's constructor throws without it.
        hub = bridge_test::RegisterHub();
        AdsHelper::SetMessagePopupPresenter([this](const AdsHelper::MessagePopupRequest& request) {
            popups.push_back({ std::string(request.popupName), std::string(request.titleTerm),
                std::string(request.messageTerm), request.baseSortingOrder, std::string(request.stackName) });
        });
    }

    // Builds the facade the way the root object does, after the test set the remote values.
    AdsHelper& Build()
    {
        // The bridge is handed the same state object that the fixture keeps, so answers changed
        // after the build still take effect and its calls can be read here. The setup is installed
        // before the Instance call that asks for the bridge.
        GameSingleton::SetServiceSetup(
            [state = state](GameSingleton& root) { root.nativeBridge = std::make_unique<RecordingBridge>(state); });
        ads = std::make_shared<AdsHelper>(*GameSingleton::Instance().NativeBridge());
        ServiceLocator::Instance().Register<AdsHelper>(ads);
        // Drops the calls and log lines produced by the build itself, so a test sees only what its
        // own requests cause.
        state->calls.clear();
        host::Log::Clear();
        return *ads;
    }

    // Plays the native side's interstitial callback. The message is built from null and only its
    // code is set, as that is what the facade matches on.
    void Interstitial(int32_t code)
    {
        prankcall::InterAdsCallback message(nullptr);
        message.code = code;
        hub->Publish(message);
    }

    // The counterpart for rewarded videos; this message carries its code in requestCode.
    void Reward(int32_t code)
    {
        prankcall::VideoAdsCallback message(nullptr);
        message.requestCode = code;
        hub->Publish(message);
    }

    // Hands over the calls and empties the record, so each check covers only what happened since
    // the one before. Actions leaves out queries such as IsInterAdsAvailable(), which Texts lists;
    // tests that care about the queries use Texts.
    std::vector<std::string> Calls()
    {
        auto calls = state->Actions();
        state->calls.clear();
        return calls;
    }

    // Shared between the test and the bridge that Build creates.
    std::shared_ptr<RecordingBridge::State> state
        = std::make_shared<RecordingBridge::State>(RecordingBridge::Defaults::DesktopStub);
    std::shared_ptr<host::IMessageHub> hub;
    std::shared_ptr<AdsHelper> ads;
    std::vector<ShownPopup> popups;
    // Continuations add their names here, so the list shows which ran, how often and in what
    // order.
    std::vector<std::string> ran;
};

TEST_F(AdsHelperTest, ReadsTheFourBannerKindsAndTheRectangleKindOnceWhenBuilt)
{
    // The values 7 and -2 lie outside the kinds used elsewhere, to show that the facade stores
    // what it gets without clamping it.
    state->remoteInts = { { "banner_type_of_screen_1", 0 }, { "banner_type_of_screen_2", 7 },
        { "banner_type_of_screen_3", 1 }, { "banner_type_of_screen_4", -2 }, { "mrec_type", 3 } };
    GameSingleton::SetServiceSetup(
        [state = state](GameSingleton& root) { root.nativeBridge = std::make_unique<RecordingBridge>(state); });
    GameSingleton::Instance();
    // Creating the root may already have used the bridge; clearing here leaves only the
    // constructor's reads to compare.
    state->calls.clear();

    AdsHelper helper(*GameSingleton::Instance().NativeBridge());

    EXPECT_THAT(state->Texts(),
        ElementsAre("GetRemoteConfigIntValue(banner_type_of_screen_1)",
            "GetRemoteConfigIntValue(banner_type_of_screen_2)", "GetRemoteConfigIntValue(banner_type_of_screen_3)",
            "GetRemoteConfigIntValue(banner_type_of_screen_4)", "GetRemoteConfigIntValue(mrec_type)"));
    // Changed after the build, so a getter that asked the bridge again would return 5, or 0 for
    // the rectangle, and not the first values.
    state->remoteInts = { { "banner_type_of_screen_1", 5 }, { "banner_type_of_screen_2", 5 },
        { "banner_type_of_screen_3", 5 }, { "banner_type_of_screen_4", 5 }, { "mrec_type", 0 } };
    EXPECT_EQ(helper.GetBannerType(1), 0);
    EXPECT_EQ(helper.GetBannerType(2), 7);
    EXPECT_EQ(helper.GetBannerType(3), 1);
    EXPECT_EQ(helper.GetBannerType(4), -2);
    EXPECT_EQ(helper.MrecType(), 3);
    // Only screens 1 to 4 have a remote key. The other codes tried here are still inside the
    // table, whose ends are 0 and 15, and read as kind 0.
    for (int32_t code : { 0, 5, 9, 15 }) {
        EXPECT_EQ(helper.GetBannerType(code), 0) << code;
    }
    // -1 stands for no banner kind shown yet. It differs from the kinds 0 and 1, so the first
    // banner of either kind counts as a change.
    EXPECT_EQ(helper.CurrentBannerTypeShowing(), -1);
    EXPECT_FALSE(helper.IsBannerShowing());
    EXPECT_FALSE(helper.NativeInit());
}

TEST_F(AdsHelperTest, NeedsTheHubRegisteredBeforeIt)
{
    // Takes out the hub that SetUp registered, which is all that the constructor needs to fail.
    ServiceLocator::Instance().Clear();
    prankcall::EditorBridge bridge;

    try {
        AdsHelper helper(bridge);
        FAIL() << "built without a hub";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Type 'IMessageHub' has not been registered.");
    }
}

TEST_F(AdsHelperTest, AnInterstitialSendsItsEventAndShowsWhenOneIsReady)
{
    Build().ShowInterAds(GameConstants::DEFAULT_ADS_REQUEST_CODE);

    // The event goes out before availability is asked, so it counts requests and not ads shown.
    EXPECT_THAT(state->Texts(),
        ElementsAre("LogEvent(af_inters_ad_eligible, {})", "IsInterAdsAvailable()", "ShowInterAds(9999)"));
    EXPECT_THAT(bridge_test::TraceTexts("analytics"), ElementsAre("af_inters_ad_eligible {}"));
}

TEST_F(AdsHelperTest, ARewardedVideoSendsItsEventAndShowsWithoutPlacementName)
{
    Build().ShowVideoAds(GameConstants::UNLOCK_GUN_ADS_REQUEST_CODE + 7, [] {});

    // The first argument is empty because no placement name is passed. The second is the request
    // code: 99 + 7 = 106.
    EXPECT_THAT(state->Texts(),
        ElementsAre("LogEvent(af_rewarded_ad_eligible, {})", "IsVideoRewardAvailable()", "ShowVideoAds(, 106)"));
    EXPECT_THAT(popups, IsEmpty());
}

TEST_F(AdsHelperTest, AContinuationWaitsForACallbackWithItsCodeAndRunsOnce)
{
    // With no ad ready nothing is shown, yet the continuation is stored all the same, so the test
    // alone decides when a callback arrives.
    state->answers["IsInterAdsAvailable"] = false;
    AdsHelper& helper = Build();

    helper.ShowInterAds(9999, [this] { ran.push_back("first"); });
    // A request without a continuation leaves the stored entry alone; "first" still runs below.
    helper.ShowInterAds(9999);

    EXPECT_THAT(Calls(), ElementsAre("LogEvent(af_inters_ad_eligible, {})", "LogEvent(af_inters_ad_eligible, {})"));
    // Neither 9 nor 9998 matches 9999, so both callbacks pass without touching the entry.
    Interstitial(9);
    Reward(9998);
    EXPECT_THAT(ran, IsEmpty());
    Interstitial(9999);
    EXPECT_THAT(ran, ElementsAre("first"));
    // The entry was removed when it ran, so a repeated callback finds nothing.
    Interstitial(9999);
    EXPECT_THAT(ran, ElementsAre("first"));
}

TEST_F(AdsHelperTest, ASecondContinuationUnderTheSameCodeReplacesTheFirst)
{
    AdsHelper& helper = Build();

    helper.ShowVideoAds(99 + 3, [this] { ran.push_back("first"); });
    // Same code, 102, so this overwrites the entry; the first continuation is lost and never runs.
    helper.ShowVideoAds(99 + 3, [this] { ran.push_back("second"); });
    Reward(102);
    Reward(102);

    EXPECT_THAT(ran, ElementsAre("second"));
}

TEST_F(AdsHelperTest, InterstitialsAndRewardedVideosShareOneTableByCode)
{
    AdsHelper& helper = Build();

    helper.ShowInterAds(120, [this] { ran.push_back("inter"); });
    // The table does not note which kind of ad stored an entry, so a video callback runs an
    // interstitial's continuation.
    Reward(120);
    EXPECT_THAT(ran, ElementsAre("inter"));

    helper.ShowInterAds(121, [this] { ran.push_back("inter 121"); });
    // Replaces the interstitial's entry for 121. The interstitial callback then runs the video's
    // continuation, and the video callback finds the table empty for that code.
    helper.ShowVideoAds(121, [this] { ran.push_back("video 121"); });
    Interstitial(121);
    Reward(121);
    EXPECT_THAT(ran, ElementsAre("inter", "video 121"));
}

TEST_F(AdsHelperTest, ACallbackForACodeWithNoEntryIsIgnored)
{
    Build();

    // Nothing was stored, so both messages must pass without an exception and without a call to
    // the bridge.
    Interstitial(9999);
    Reward(-1);

    EXPECT_THAT(state->calls, IsEmpty());
}

TEST_F(AdsHelperTest, AContinuationStoredWhileAnotherOfItsCodeRunsWaitsForItsOwnCallback)
{
    AdsHelper& helper = Build();
    // The facade has to take its entry out before running it. If it erased the code afterwards,
    // the continuation stored in here would vanish with it, and the second callback would run
    // nothing.
    helper.ShowInterAds(9999, [this, &helper] {
        ran.push_back("first");
        helper.ShowInterAds(9999, [this] { ran.push_back("second"); });
    });

    Interstitial(9999);
    EXPECT_THAT(ran, ElementsAre("first"));
    Interstitial(9999);
    EXPECT_THAT(ran, ElementsAre("first", "second"));
    Interstitial(9999);
    EXPECT_THAT(ran, ElementsAre("first", "second"));
}

TEST_F(AdsHelperTest, AdsOffDropsBothRequestsWithoutEventsOrContinuations)
{
    AdsHelper& helper = Build();
    GameConstants::ADS_OFF = true;

    helper.ShowInterAds(9999, [this] { ran.push_back("inter"); });
    helper.ShowVideoAds(102, [this] { ran.push_back("video"); });
    // Ads are switched on again before the callbacks, so the empty result shows that nothing was
    // stored, not merely that callbacks are ignored while ads are off.
    GameConstants::ADS_OFF = false;
    Interstitial(9999);
    Reward(102);

    EXPECT_THAT(state->calls, IsEmpty());
    EXPECT_THAT(ran, IsEmpty());
    EXPECT_THAT(popups, IsEmpty());
}

TEST_F(AdsHelperTest, NoRewardedVideoShowsTheMessagePopupAndKeepsTheContinuation)
{
    state->answers["IsVideoRewardAvailable"] = false;
    AdsHelper& helper = Build();

    // The code is 199 + 4 = 203. The event is still logged, but the popup takes the place of the
    // ShowVideoAds call.
    helper.ShowVideoAds(199 + 4, [this] { ran.push_back("unlock"); });

    EXPECT_THAT(Calls(), ElementsAre("LogEvent(af_rewarded_ad_eligible, {})"));
    ASSERT_EQ(popups.size(), 1U);
    EXPECT_EQ(popups[0].name, "CommonMessagePopup");
    EXPECT_EQ(popups[0].title, "key_ads_unavail");
    EXPECT_EQ(popups[0].message, "key_try_again");
    EXPECT_EQ(popups[0].baseSortingOrder, 3276);
    EXPECT_EQ(popups[0].stack, "None");
    EXPECT_THAT(ran, IsEmpty());

    // The continuation outlives the popup, so a later callback with the same code still grants the
    // reward.
    Reward(203);
    EXPECT_THAT(ran, ElementsAre("unlock"));
}

TEST_F(AdsHelperTest, NoRewardedVideoWithoutAPresenterFailsLoudly)
{
    state->answers["IsVideoRewardAvailable"] = false;
    AdsHelper& helper = Build();
    // Removed after the build, so the missing presenter shows up only when a popup is needed, and
    // then as an exception to the caller.
    AdsHelper::SetMessagePopupPresenter(nullptr);

    EXPECT_THROW(helper.ShowVideoAds(102, [] {}), std::logic_error);
}

TEST_F(AdsHelperTest, BannersChangeKindOnlyThroughAHide)
{
    state->remoteInts = { { "banner_type_of_screen_1", 0 }, { "banner_type_of_screen_2", 0 },
        { "banner_type_of_screen_3", 1 }, { "banner_type_of_screen_4", 1 }, { "mrec_type", 0 } };
    state->remoteBools = { { "show_collap_ad", false } };
    AdsHelper& helper = Build();

    // No banner is up, so the rectangle is hidden first; the kind goes from -1 to 0, so all
    // banners are hidden too before the new one shows.
    helper.ShowBanner(1);
    EXPECT_THAT(Calls(), ElementsAre("HideRECTAds()", "HideAllBannerAds()", "ShowBanner()"));
    EXPECT_THAT(bridge_test::LogTexts(), ElementsAre("Show Banner 1", "Hide All Banner"));

    host::Log::Clear();
    // Screen 2 has the same kind and a banner is already up, so neither hide is needed.
    helper.ShowBanner(2);
    EXPECT_THAT(Calls(), ElementsAre("ShowBanner()"));
    EXPECT_THAT(bridge_test::LogTexts(), ElementsAre("Show Banner 2"));

    host::Log::Clear();
    // The kind changes from 0 to 1, which brings back the hide of all banners. The rectangle is
    // left alone because a banner was showing.
    helper.ShowBanner(4);
    EXPECT_THAT(Calls(), ElementsAre("HideAllBannerAds()", "ShowNativeBannerAd()"));
    EXPECT_THAT(bridge_test::LogTexts(), ElementsAre("Show Banner 4", "Hide All Banner"));
    EXPECT_TRUE(helper.IsBannerShowing());
    EXPECT_EQ(helper.CurrentBannerTypeShowing(), 1);
    EXPECT_EQ(helper.CurrentScreen(), 4);

    helper.ShowBanner(3);
    EXPECT_THAT(Calls(), ElementsAre("ShowNativeBannerAd()"));
}

TEST_F(AdsHelperTest, HidingABannerKeepsItsKindSoTheSameKindShowsWithoutAnotherHide)
{
    state->remoteBools = { { "show_collap_ad", false } };
    state->remoteInts = { { "banner_type_of_screen_1", 0 }, { "mrec_type", 1 } };
    AdsHelper& helper = Build();
    helper.ShowBanner(1);
    Calls();

    // Hiding clears the showing flag but not the kind, and the next show depends on both.
    helper.HideBanner();
    EXPECT_THAT(Calls(), ElementsAre("HideAllBannerAds()"));
    EXPECT_FALSE(helper.IsBannerShowing());
    EXPECT_EQ(helper.CurrentBannerTypeShowing(), 0);

    // As no banner is showing, the rectangle is hidden, through the native call since mrec_type is
    // 1. The kind is still 0, so HideAllBannerAds() is not sent again.
    helper.ShowBanner(1);
    EXPECT_THAT(Calls(), ElementsAre("HideNativeRectAd()", "ShowBanner()"));
}

TEST_F(AdsHelperTest, EveryBannerAsksForTheCollapsibleBannerWhileTheRemoteFlagIsOn)
{
    state->remoteInts = { { "banner_type_of_screen_1", 0 }, { "mrec_type", 0 } };
    // show_collap_ad is not set here: the recording bridge's default answer turns it on.
    AdsHelper& helper = Build();

    helper.ShowBanner(1);
    EXPECT_THAT(Calls(), ElementsAre("HideRECTAds()", "HideAllBannerAds()", "ShowBanner()", "LoadCollapsibleBanner()"));

    // Unlike the banner kinds, this flag is read on every show, so changing it after the build
    // works at once.
    state->remoteBools = { { "show_collap_ad", false } };
    helper.ShowBanner(1);
    EXPECT_THAT(Calls(), ElementsAre("ShowBanner()"));
}

TEST_F(AdsHelperTest, TheRectangleKindPicksTheShowAndHideCalls)
{
    struct Row {
        int32_t kind;
        std::vector<std::string> show;
        std::vector<std::string> hide;
    };
    // Kinds 0 to 3 each have their own pair of calls; any other value, tried here with 4 and -1,
    // sends nothing to the bridge.
    const Row rows[] = {
        { 0, { "ShowRECTAds()" }, { "HideRECTAds()" } },
        { 1, { "ShowNativeRectAd()" }, { "HideNativeRectAd()" } },
        { 2, { "ShowBanner()" }, { "HideBanner()" } },
        { 3, { "ShowNativeBannerAd()" }, { "HideNativeBannerAd()" } },
        { 4, {}, {} },
        { -1, {}, {} },
    };
    // Sets up the root and its bridge. Each row then builds its own helper, because mrec_type is
    // read only in the constructor.
    Build();
    for (const auto& row : rows) {
        state->remoteInts = { { "mrec_type", row.kind } };
        state->remoteBools = { { "show_collap_ad", false } };
        AdsHelper helper(*GameSingleton::Instance().NativeBridge());
        Calls();
        host::Log::Clear();

        helper.ShowRectAds();
        EXPECT_THAT(Calls(), testing::ElementsAreArray(row.show)) << row.kind;
        EXPECT_TRUE(host::Log::Contains("Show Rect Ads")) << row.kind;
        helper.HideRectAds();
        EXPECT_THAT(Calls(), testing::ElementsAreArray(row.hide)) << row.kind;

        // Puts a banner up, so the rectangle has something to replace.
        helper.ShowBanner(1);
        Calls();
        helper.ShowRectAds();
        // The banners have to be hidden before the rectangle shows, since kinds 2 and 3 show it
        // through banner calls. The hide is sent even for kinds that then show nothing.
        std::vector<std::string> afterBanner { "HideAllBannerAds()" };
        afterBanner.insert(afterBanner.end(), row.show.begin(), row.show.end());
        EXPECT_THAT(Calls(), testing::ElementsAreArray(afterBanner)) << row.kind;
        EXPECT_FALSE(helper.IsBannerShowing()) << row.kind;
    }
}

TEST_F(AdsHelperTest, OnlyShowRectAdsShowsTheMrecWhateverTheRectangleKind)
{
    // For this kind ShowRectAds would call ShowBanner(), so seeing ShowRECTAds() proves that the
    // kind is not consulted.
    state->remoteInts = { { "mrec_type", 2 } };
    state->remoteBools = { { "show_collap_ad", false } };
    AdsHelper& helper = Build();

    helper.OnlyShowRectAds();
    EXPECT_THAT(Calls(), ElementsAre("ShowRECTAds()"));

    helper.ShowBanner(2);
    Calls();
    helper.OnlyShowRectAds();
    EXPECT_THAT(Calls(), ElementsAre("HideAllBannerAds()", "ShowRECTAds()"));
    EXPECT_FALSE(helper.IsBannerShowing());
}

TEST_F(AdsHelperTest, HideRectAndBannerHidesEverythingButKeepsTheFacadeState)
{
    state->remoteBools = { { "show_collap_ad", false } };
    AdsHelper& helper = Build();
    helper.ShowBanner(3);
    Calls();

    // Sends both hides straight to the bridge without touching the facade's record.
    // IsBannerShowing therefore still answers true, and it must not be read as what is on the
    // screen.
    helper.HideRectAndBanner();

    EXPECT_THAT(Calls(), ElementsAre("HideAllRectAds()", "HideAllBannerAds()"));
    EXPECT_TRUE(helper.IsBannerShowing());
    EXPECT_EQ(helper.CurrentScreen(), 3);
}

TEST_F(AdsHelperTest, ShowLastAdsBeforeAnyCacheShowsTheStandardBannerOfScreenZero)
{
    state->remoteInts = { { "banner_type_of_screen_1", 1 }, { "mrec_type", 0 } };
    state->remoteBools = { { "show_collap_ad", false } };
    AdsHelper& helper = Build();

    // Nothing was cached, so the starting values apply: a banner, for screen 0. That code is
    // inside the table with kind 0, hence the standard banner and no warning.
    helper.ShowLastAds();

    EXPECT_THAT(Calls(), ElementsAre("HideRECTAds()", "HideAllBannerAds()", "ShowBanner()"));
    EXPECT_TRUE(helper.IsBannerShowing());
    EXPECT_EQ(helper.CurrentScreen(), 0);
    EXPECT_EQ(helper.CurrentBannerTypeShowing(), 0);
    EXPECT_FALSE(host::Log::Contains("No banner kind"));
}

TEST_F(AdsHelperTest, CacheAndShowLastAdsRestoreWhatWasUp)
{
    state->remoteInts = { { "banner_type_of_screen_4", 1 }, { "mrec_type", 1 } };
    state->remoteBools = { { "show_collap_ad", false } };
    AdsHelper& helper = Build();

    helper.ShowBanner(4);
    helper.CacheLastAds();
    // 0 means that a banner was showing when the state was cached; 1, further down, means that
    // none was.
    EXPECT_EQ(helper.LastAdTypeShow(), 0);
    helper.ShowRectAds();
    Calls();
    // The rectangle is hidden because it had replaced the banner, but the kind is still 1, so
    // HideAllBannerAds() is not needed.
    helper.ShowLastAds();
    EXPECT_THAT(Calls(), ElementsAre("HideNativeRectAd()", "ShowNativeBannerAd()"));
    EXPECT_EQ(helper.CurrentScreen(), 4);

    helper.HideBanner();
    // Only the showing flag decides here: with the banner hidden the cache takes the rectangle,
    // although none has been shown since the last restore.
    helper.CacheLastAds();
    EXPECT_EQ(helper.LastAdTypeShow(), 1);
    Calls();
    helper.ShowLastAds();
    EXPECT_THAT(Calls(), ElementsAre("ShowNativeRectAd()"));
}

TEST_F(AdsHelperTest, AScreenCodeOutsideTheBannerTableCountsAsStandardWithAWarning)
{
    state->remoteInts = { { "banner_type_of_screen_1", 1 }, { "banner_type_of_screen_2", 1 },
        { "banner_type_of_screen_3", 1 }, { "banner_type_of_screen_4", 1 }, { "mrec_type", 0 } };
    state->remoteBools = { { "show_collap_ad", false } };
    AdsHelper& helper = Build();

    // 16 and -1 are the nearest codes outside the table, and the two limits show that the range
    // check holds for extreme values.
    for (int32_t code : { 16, -1, GameConstants::OTHER_VIEW_ID, INT32_MIN, INT32_MAX }) {
        // Cleared for each code, so the count below is one warning per lookup.
        host::Log::Clear();
        EXPECT_EQ(helper.GetBannerType(code), 0) << code;
        EXPECT_EQ(host::Log::Count(host::LogLevel::Warning), 1U) << code;
        EXPECT_TRUE(host::Log::Contains("No banner kind for screen code " + std::to_string(code))) << code;
    }

    helper.ShowBanner(1);
    Calls();
    host::Log::Clear();
    // The unknown screen counts as kind 0 while kind 1 is up, so the banners are hidden first. The
    // code itself is still kept as the current screen.
    helper.ShowBanner(999);
    EXPECT_THAT(Calls(), ElementsAre("HideAllBannerAds()", "ShowBanner()"));
    EXPECT_EQ(helper.CurrentScreen(), 999);
    EXPECT_EQ(helper.CurrentBannerTypeShowing(), 0);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Warning), 1U);

    // Caching and restoring looks the kind of screen 999 up once more, which brings the warnings
    // to two. The banner is up and its kind unchanged, so no hide is sent.
    helper.CacheLastAds();
    helper.ShowLastAds();
    EXPECT_THAT(Calls(), ElementsAre("ShowBanner()"));
    EXPECT_EQ(host::Log::Count(host::LogLevel::Warning), 2U);
}

TEST_F(AdsHelperTest, OnDestroyReleasesBothSubscriptions)
{
    AdsHelper& helper = Build();
    // Keeps both ads from showing, so the two continuations are still waiting when the facade is
    // shut down.
    state->answers["IsInterAdsAvailable"] = false;
    state->answers["IsVideoRewardAvailable"] = false;
    helper.ShowInterAds(5, [this] { ran.push_back("inter"); });
    helper.ShowVideoAds(6, [this] { ran.push_back("video"); });

    // The fixture still holds the facade, so it is this call, not its destruction, that must stop
    // the messages from reaching it.
    helper.OnDestroy();
    Interstitial(5);
    Reward(6);

    EXPECT_THAT(ran, IsEmpty());
}

// The desktop stub reports back inside the show call, through the callback receiver.
class AdsHelperDesktopTest : public testing_support::HostTest {
protected:
    // The stub is wrapped by Traced, so its calls appear as "bridge" entries in the trace, which
    // these tests read in place of a recorded state. Trace and log are cleared last to drop what
    // the setup wrote.
    void SetUp() override
    {
        HostTest::SetUp();
        prankcall::ZelvoSdkHelper::SetBridgeFactory([] { return std::make_unique<prankcall::EditorBridge>(); });
        bridge_test::RegisterHub();
        GameSingleton::SetServiceSetup([](GameSingleton& root) {
            root.nativeBridge = prankcall::Traced(std::make_unique<prankcall::EditorBridge>());
        });
        ads = std::make_shared<AdsHelper>(*GameSingleton::Instance().NativeBridge());
        ServiceLocator::Instance().Register<AdsHelper>(ads);
        host::Trace::Clear();
        host::Log::Clear();
    }

    std::shared_ptr<AdsHelper> ads;
    std::vector<std::string> ran;
};

TEST_F(AdsHelperDesktopTest, EveryCallScreenGetsANativeBannerAndTheRectangleAdIsAStandardBanner)
{
    for (int32_t screen : { 1, 2, 3, 4 }) {
        EXPECT_EQ(ads->GetBannerType(screen), 1) << screen;
    }
    EXPECT_EQ(ads->MrecType(), 2);

    ads->ShowBanner(GameConstants::CALLING_VIEW_ID);
    // HideBanner() is the rectangle's hide here, because the rectangle's kind is 2.
    // HideAllBannerAds() follows from the change from -1 to kind 1, and the collapsible banner
    // from the flag being on.
    EXPECT_THAT(bridge_test::TraceTexts("bridge"),
        ElementsAre("HideBanner()", "HideAllBannerAds()", "ShowNativeBannerAd()",
            "GetRemoteConfigBoolValue(show_collap_ad)", "LoadCollapsibleBanner()"));

    host::Trace::Clear();
    ads->ShowRectAds();
    // ShowBanner() is the rectangle of kind 2, sent after the native banner has been hidden.
    EXPECT_THAT(bridge_test::TraceTexts("bridge"), ElementsAre("HideAllBannerAds()", "ShowBanner()"));
}

TEST_F(AdsHelperDesktopTest, AnInterstitialCompletesInsideTheCall)
{
    // Starts as true, so the check below also fails if the continuation never runs.
    bool logBeforeContinuation = true;
    ads->ShowInterAds(9999, [&] {
        // The callback arrives while the bridge call is still running, so the continuation sees
        // the log before "Show Inter" is written.
        logBeforeContinuation = host::Log::Contains("Show Inter");
        ran.push_back("inter");
    });

    EXPECT_THAT(ran, ElementsAre("inter"));
    EXPECT_FALSE(logBeforeContinuation);
    EXPECT_TRUE(host::Log::Contains("Show Inter"));

    // Calls the handler directly with the same code. The entry was used up during the show, so the
    // continuation does not run a second time.
    ads->OnInterAdsCallback([] {
        prankcall::InterAdsCallback message(nullptr);
        message.code = 9999;
        return message;
    }());
    EXPECT_THAT(ran, ElementsAre("inter"));
}

TEST_F(AdsHelperDesktopTest, ARewardedVideoWritesItsLineThenRunsTheReward)
{
    ads->ShowVideoAds(99 + 12, [this] {
        // 99 + 12 = 111. For a video the log line comes before the bridge call, the reverse of the
        // interstitial, so the reward already finds it.
        ran.push_back(host::Log::Contains("Show video with code: 111") ? "reward after the line" : "reward first");
    });

    EXPECT_THAT(ran, ElementsAre("reward after the line"));
    EXPECT_THAT(bridge_test::TraceTexts("bridge"),
        ElementsAre("LogEvent(af_rewarded_ad_eligible, {})", "IsVideoRewardAvailable()", "ShowVideoAds(, 111)"));
}

} // namespace

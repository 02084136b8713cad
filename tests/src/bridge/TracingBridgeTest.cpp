/*
 * Checks a bridge decorator that writes a trace line for each call and then forwards it to the
 * bridge it owns. A recording bridge sits inside and notes the calls it receives, so the trace and
 * the recording can be compared line by line. Further tests cover return values, the order of
 * tracing and forwarding, and the wrapping helper, which must not wrap twice.
 */
#include "src/bridge/TracingBridge.h"

#include "host/engine/Trace.h"
#include "src/bridge/EditorBridge.h"
#include "tests/src/bridge/BridgeTestSupport.h"
#include "tests/support/HostTest.h"
#include "tests/support/bridge/RecordingBridge.h"

#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using prankcall::IZelvoBridge;
using prankcall::TracingBridge;
using testing::ElementsAre;
using testing_support::RecordingBridge;

class TracingBridgeTest : public testing_support::HostTest {
protected:
    // Shared with the recording bridge, because the decorator takes ownership of that bridge and
    // the test could not otherwise read its calls or set its answers.
    std::shared_ptr<RecordingBridge::State> state = std::make_shared<RecordingBridge::State>();
};

// Every operation once, with arguments of every kind.
void CallEveryOperation(IZelvoBridge& bridge)
{
    bridge.WarmUp();
    bridge.IsVideoRewardAvailable();
    bridge.IsOnline();
    bridge.ShowAds("home");
    bridge.IsInterAdsAvailable();
    bridge.ShowInterAds(9999);
    bridge.ShowVideoAds("unlock", -3);
    // This has to stay the eighth call, since the trace test looks up its text at index 7.
    bridge.LogEvent("open_scene", { { "name", "SelectModeView" }, { "from", "home" } });
    bridge.ActiveFlashLight();
    bridge.Vibrate(1500);
    bridge.OpenInternetSetting();
    bridge.ShowBanner();
    bridge.HideBanner();
    bridge.ShowNativeRectAd();
    bridge.HideNativeRectAd();
    bridge.ShowNativeBannerAd();
    bridge.HideNativeBannerAd();
    bridge.GetGameplayAdType();
    bridge.GetRectAdType();
    bridge.ShowRECTAds();
    bridge.HideRECTAds();
    // The calls return nothing to the caller here; what matters is that each leaves one record.
    // Adding or removing a call changes the total that the trace test expects.
    bridge.SetDebugMode(true);
    bridge.OpenLoginScene();
    bridge.GetUserInfo("token-1");
    bridge.RefCheckIn("token-2", "REF9");
    bridge.GetRefCodeCached();
    bridge.GetCurrentAccessToken();
    bridge.DeepLinkHandle("app://open/referral/AB12");
    bridge.JoinCampaign("token-3");
    bridge.OpenRatePopup();
    bridge.IsCameraPermissionGranted();
    bridge.RequestCameraPermission();
    bridge.ShowAppSetting();
    bridge.IsShowReloadAd();
    bridge.IsShowSettingAd();
    bridge.GetRemoteConfigIntValue("mrec_type");
    bridge.GetRemoteConfigStringValue("enable_rewarded_list");
    bridge.GetRemoteConfigBoolValue("show_open_ads");
    bridge.LoadFBNative();
    bridge.ShowFBNative();
    bridge.HideFBNative();
    bridge.HideAllBannerAds();
    bridge.HideAllRectAds();
    bridge.LoadOpenAppAds();
    bridge.ShowOpenAppAds();
    bridge.IsOpenAppAdsAvailable();
    bridge.DisableAdsInter();
    bridge.EnableAdsInter();
    bridge.IsConsentFlowFinish();
    bridge.AdMobCanRequestAds();
    bridge.DisableResumeAds();
    bridge.EnableResumeAds();
    bridge.LoadCollapsibleBanner();
    bridge.ShowFreeMrec("bottom", 40);
    bridge.HideFreeMrec();
}

TEST_F(TracingBridgeTest, EveryOperationIsTracedInTheWordsOfTheCallThenHandedOn)
{
    TracingBridge bridge(std::make_unique<RecordingBridge>(state));

    CallEveryOperation(bridge);

    // Fixes the total first. Without it, two equally short lists would compare equal and an
    // operation left out of both would go unnoticed.
    ASSERT_EQ(state->calls.size(), 55U);
    // Both lists are in call order, so this proves the names, arguments and sequence in one
    // comparison.
    EXPECT_EQ(bridge_test::TraceTexts("bridge"), state->Texts());
    // Spells out one line literally, so the format does not rest only on two sides that agree.
    // Event data appears as JSON in the order it was given.
    EXPECT_EQ(bridge_test::TraceTexts("bridge").at(7),
        "LogEvent(open_scene, {\"name\":\"SelectModeView\",\"from\":\"home\"})");
}

TEST_F(TracingBridgeTest, AnswersComeFromTheWrappedBridge)
{
    // The answers are set by operation name, or by key for remote strings, and are specific enough
    // that a decorator returning values of its own would be caught.
    state->answers["IsOnline"] = false;
    state->intAnswers["GetRectAdType"] = 3;
    state->remoteStrings["enable_rewarded_list"] = "1,2";
    TracingBridge bridge(std::make_unique<RecordingBridge>(state));

    EXPECT_FALSE(bridge.IsOnline());
    EXPECT_EQ(bridge.GetRectAdType(), 3);
    EXPECT_EQ(bridge.GetRemoteConfigStringValue("enable_rewarded_list"), "1,2");
}

// A stub whose operation leaves a trace line of its own.
class InnerLine final : public prankcall::EditorBridge {
public:
    void WarmUp() override { host::Trace::Add("inner", "warming up"); }
};

TEST_F(TracingBridgeTest, TheTraceLineComesBeforeWhatTheOperationDoes)
{
    TracingBridge bridge(std::make_unique<InnerLine>());

    bridge.WarmUp();

    // Entries of every kind are gathered into one list, because filtering by kind would hide their
    // order relative to each other.
    std::vector<std::string> lines;
    for (const auto& entry : host::Trace::Entries()) {
        lines.push_back(entry.kind + " " + entry.text);
    }
    EXPECT_THAT(lines, ElementsAre("bridge WarmUp()", "inner warming up"));
}

TEST_F(TracingBridgeTest, TracedWrapsOnceAndNeedsABridge)
{
    auto once = prankcall::Traced(std::make_unique<RecordingBridge>(state));
    // The address is noted before the move, which leaves once empty.
    IZelvoBridge* wrapped = once.get();
    auto twice = prankcall::Traced(std::move(once));
    // An already traced bridge comes back as the same object.
    EXPECT_EQ(twice.get(), wrapped);
    twice->IsOnline();
    // One call gives one line; a second wrapper would have written it twice.
    EXPECT_THAT(bridge_test::TraceTexts("bridge"), ElementsAre("IsOnline()"));

    // The helper passes null through, while the constructor refuses it because it has nothing to
    // forward to.
    EXPECT_EQ(prankcall::Traced(nullptr), nullptr);
    EXPECT_THROW(TracingBridge(nullptr), std::invalid_argument);
}

} // namespace

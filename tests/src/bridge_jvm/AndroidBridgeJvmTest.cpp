/*
 * Runs AndroidBridge, wrapped in its tracing decorator, against a Java double in a running JVM
 * that writes down the calls it gets. A table holds one row for each operation, and one test walks
 * it, comparing the answer, the recorded Java calls and the trace entry. Further tests cover what
 * the table can't show: the ads switch, the referral code kept between calls, local references,
 * and Java exceptions. The last fixture adds a message hub and a receiver object, so that a call
 * can be followed out to Java and back as a message one frame later.
 */
#include "src/bridge/AndroidBridge.h"
#include "src/bridge/TracingBridge.h"

#include "host/engine/Engine.h"
#include "host/jni/JavaException.h"
#include "host/jni/Jvm.h"
#include "host/jni/References.h"
#include "src/bridge/InterAdsCallback.h"
#include "src/bridge/VideoAdsCallback.h"
#include "src/bridge/ZelvoSdkHelper.h"
#include "src/core/CameraPermissionDeniedEvent.h"
#include "src/core/GameConstants.h"
#include "tests/host/jni/TestJvm.h"
#include "tests/src/bridge/BridgeTestSupport.h"

#include <gmock/gmock.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using host::Engine;
using prankcall::AndroidBridge;
using prankcall::GameConstants;
using testing::ElementsAre;
using testing::IsEmpty;

// Fixture for tests that need just the bridge and the Java double. The double's log, answers and
// switches are static on the Java side, so a test sets them through Bridge() and not through the
// bridge object it is testing.
class AndroidBridgeJvmTest : public jni_test::JvmTest {
protected:
    void SetUp() override
    {
        JvmTest::SetUp();
        // With the flag on, the guarded operations make no Java call and their table rows would
        // fail for the wrong reason. One test below turns the flag on, so this also checks that
        // each test starts with it off again.
        ASSERT_FALSE(GameConstants::ADS_OFF) << "the app's value";
    }

    // The double's log as one text, with a line break between calls and "" when there are none.
    // Comparing the whole text checks the order of the calls and that there are no extra ones.
    static std::string JavaCalls() { return Bridge().CallStatic<std::string>("calls"); }
    // The log grows across calls, so a test empties it before the step it wants to look at alone.
    // The referral code is untouched by this, because the bridge holds it on the C++ side.
    static void ClearJavaCalls() { Bridge().CallStatic("clearCalls"); }
};

// The spelling has to equal the FLAGS entries, since the same text is handed to the double as its
// answer and then compared with what the bridge gave back.
std::string Text(bool value)
{
    return value ? "true" : "false";
}
// Prints the full 32-bit range without loss, which the rows with -2147483648 and 2147483647 rely
// on to show that no digit or sign is lost on the way from Java.
std::string Text(int32_t value)
{
    return std::to_string(value);
}
// Stands for the answer of an operation that returns nothing. The row lambdas write "call, VOID",
// so the call runs first and the table can compare a string in each case.
const std::string VOID = "void";

// Makes the double give `value` for the operation, so that the answer read
// back proves it crossed from Java.
using Script = std::function<void(const std::string& value)>;

// Scripts the answer of one Java method, whatever its arguments. The lambda keeps the bare
// pointer, so javaMethod must outlive the returned script; the table passes string literals, which
// do.
Script Answer(const char* javaMethod)
{
    return [javaMethod](const std::string& value) {
        host::jni::JavaClass("com.zelvo.sdk.AndroidBridge").CallStatic("setAnswer", javaMethod, value);
    };
}

// Scripts by configuration key instead of by method. The value is stored as text and converted by
// the getter that reads it, so one key can be read as a string, a number or a flag.
Script Remote(const char* key)
{
    return [key](const std::string& value) {
        host::jni::JavaClass("com.zelvo.sdk.AndroidBridge").CallStatic("setRemote", key, value);
    };
}

// The Android bridge as the app holds it, inside the tracing decorator; the
// class's own operation, ShowInterAds(), is reached through it.
class TracedAndroidBridge : public prankcall::TracingBridge {
public:
    // The decorator owns the AndroidBridge made here. The cast in ShowInterAds() depends on the
    // inner bridge being of exactly this type.
    TracedAndroidBridge()
        : TracingBridge(std::make_unique<AndroidBridge>())
    {
    }

    using TracingBridge::ShowInterAds;
    // Declaring this overload would hide the inherited ShowInterAds(int), hence the using
    // declaration above. The call goes straight to the inner bridge and past the decorator's own
    // methods, yet the tests still expect one trace entry for it.
    void ShowInterAds() { static_cast<AndroidBridge&>(Inner()).ShowInterAds(); }
};

// One row of the table: how to call an operation and what must be seen afterwards in Java, on the
// trace and as its answer.
struct Operation {
    int slot; // -1: the class's own operation
    const char* name;
    // Makes the call and turns its result into text, so that operations with different return
    // types fit one table.
    std::function<std::string(TracedAndroidBridge&)> call;
    const char* javaCalls; // what the double recorded, one call per line
    // Kept apart from javaCalls because the two differ. Arguments are joined by "," in Java and ",
    // " on the trace, and an access token reaches Java whole while the trace has just its length:
    // "token-23" becomes "length: 8".
    const char* trace; // the bridge entry on the host trace
    Script script; // none: an operation without an answer
    // The operation runs once for each entry, and the entry is both the scripted answer and the
    // expected one. Rows without a script list what the bridge works out by itself, such as "true"
    // for the referral link.
    std::vector<std::string> answers = { VOID };
};

// Both values are tried, so a bridge that gave a constant answer would fail one of the two rounds.
const std::vector<std::string> FLAGS = { "false", "true" };

// Rows run in this order on one shared bridge, and the order matters. Slot 27 caches the referral
// code AB12, so slot 22 must come earlier to see a login without a code, and slot 25 must come
// earlier to read "[]". Moving either below slot 27 changes its expected result.
std::vector<Operation> Operations()
{
    using B = TracedAndroidBridge;
    // Showing a banner first hides the rectangle ads, and showing a rectangle ad first hides the
    // banners, so those four rows expect two Java calls in that order. Java names don't always
    // match the bridge's: ShowAds calls ShowVideoReward and drops the placement, and OpenRatePopup
    // calls OpenRate. An empty javaCalls means the operation must not reach the class at all.
    return {
        { 0, "WarmUp", [](B& b) { return b.WarmUp(), VOID; }, "WarmUp()", "WarmUp()", {} },
        { 1, "IsVideoRewardAvailable", [](B& b) { return Text(b.IsVideoRewardAvailable()); },
            "IsRewardedVideoAvailable()", "IsVideoRewardAvailable()", Answer("IsRewardedVideoAvailable"), FLAGS },
        { 2, "IsOnline", [](B& b) { return Text(b.IsOnline()); }, "IsOnline()", "IsOnline()", Answer("IsOnline"),
            FLAGS },
        { 3, "ShowAds", [](B& b) { return b.ShowAds("placement-3"), VOID; }, "ShowVideoReward()",
            "ShowAds(placement-3)", {} },
        { 4, "IsInterAdsAvailable", [](B& b) { return Text(b.IsInterAdsAvailable()); }, "IsInterAdsAvailable()",
            "IsInterAdsAvailable()", Answer("IsInterAdsAvailable"), FLAGS },
        { 5, "ShowInterAds", [](B& b) { return b.ShowInterAds(9999), VOID; }, "ShowInterAds(9999)",
            "ShowInterAds(9999)", {} },
        { 6, "ShowVideoAds", [](B& b) { return b.ShowVideoAds("unlock", 105), VOID; }, "ShowVideoAds(unlock,105)",
            "ShowVideoAds(unlock, 105)", {} },
        { 7, "LogEvent",
            [](B& b) {
                // The inner braces are one name and value pair, which becomes one JSON member in
                // both the Java call and the trace.
                return b.LogEvent("open_scene", { { "name", "SelectModeView" } }), VOID;
            },
            R"(LogEvent(open_scene,{"name":"SelectModeView"}))", R"(LogEvent(open_scene, {"name":"SelectModeView"}))",
            {} },
        { 8, "ActiveFlashLight", [](B& b) { return b.ActiveFlashLight(), VOID; }, "ActiveFlashLight()",
            "ActiveFlashLight()", {} },
        { 9, "Vibrate", [](B& b) { return b.Vibrate(1000), VOID; }, "", "Vibrate(1000)", {} },
        { 10, "OpenInternetSetting", [](B& b) { return b.OpenInternetSetting(), VOID; }, "OpenInternetSetting()",
            "OpenInternetSetting()", {} },
        { 11, "ShowBanner", [](B& b) { return b.ShowBanner(), VOID; }, "HideAllRectAds()\nShowBanner()", "ShowBanner()",
            {} },
        { 12, "HideBanner", [](B& b) { return b.HideBanner(), VOID; }, "HideBanner()", "HideBanner()", {} },
        { 13, "ShowNativeRectAd", [](B& b) { return b.ShowNativeRectAd(), VOID; },
            "HideAllBannerAds()\nShowNativeRectAd()", "ShowNativeRectAd()", {} },
        { 14, "HideNativeRectAd", [](B& b) { return b.HideNativeRectAd(), VOID; }, "HideNativeRectAd()",
            "HideNativeRectAd()", {} },
        { 15, "ShowNativeBannerAd", [](B& b) { return b.ShowNativeBannerAd(), VOID; },
            "HideAllRectAds()\nShowNativeBannerAd()", "ShowNativeBannerAd()", {} },
        { 16, "HideNativeBannerAd", [](B& b) { return b.HideNativeBannerAd(), VOID; }, "HideNativeBannerAd()",
            "HideNativeBannerAd()", {} },
        { 17, "GetGameplayAdType", [](B& b) { return Text(b.GetGameplayAdType()); }, "GetGameplayAdType()",
            "GetGameplayAdType()", Answer("GetGameplayAdType"), { "7", "-2147483648" } },
        { 18, "GetRectAdType", [](B& b) { return Text(b.GetRectAdType()); }, "GetRectAdType()", "GetRectAdType()",
            Answer("GetRectAdType"), { "3", "2147483647" } },
        { 19, "ShowRECTAds", [](B& b) { return b.ShowRECTAds(), VOID; }, "HideAllBannerAds()\nShowMRECT()",
            "ShowRECTAds()", {} },
        { 20, "HideRECTAds", [](B& b) { return b.HideRECTAds(), VOID; }, "HideMRECT()", "HideRECTAds()", {} },
        { 21, "SetDebugMode", [](B& b) { return b.SetDebugMode(true), VOID; }, "SetDebug(true)", "SetDebugMode(true)",
            {} },
        { 22, "OpenLoginScene", [](B& b) { return b.OpenLoginScene(), VOID; }, "OpenLoginScene()", "OpenLoginScene()",
            {} },
        { 23, "GetUserInfo", [](B& b) { return b.GetUserInfo("token-23"), VOID; }, "GetUserInfo(token-23)",
            "GetUserInfo(length: 8)", {} },
        { 24, "RefCheckIn", [](B& b) { return b.RefCheckIn("token-24", "CODE-24"), VOID; },
            "RefCheckIn(token-24,CODE-24)", "RefCheckIn(length: 8, CODE-24)", {} },
        { 25, "GetRefCodeCached", [](B& b) { return "[" + b.GetRefCodeCached() + "]"; }, "", "GetRefCodeCached()", {},
            { "[]" } },
        { 26, "GetCurrentAccessToken", [](B& b) { return b.GetCurrentAccessToken(); }, "GetCurrentAccessToken()",
            "GetCurrentAccessToken()", Answer("GetCurrentAccessToken"), { "tok-26", "" } },
        { 27, "DeepLinkHandle", [](B& b) { return Text(b.DeepLinkHandle("app://open/referral/AB12")); }, "",
            "DeepLinkHandle(app://open/referral/AB12)", {}, { "true" } },
        { 28, "JoinCampaign", [](B& b) { return b.JoinCampaign("token-28"), VOID; }, "JoinCampaign(token-28)",
            "JoinCampaign(length: 8)", {} },
        { 29, "OpenRatePopup", [](B& b) { return b.OpenRatePopup(), VOID; }, "OpenRate()", "OpenRatePopup()", {} },
        { 30, "IsCameraPermissionGranted", [](B& b) { return Text(b.IsCameraPermissionGranted()); },
            "IsCameraPermissionGranted()", "IsCameraPermissionGranted()", Answer("IsCameraPermissionGranted"), FLAGS },
        { 31, "RequestCameraPermission", [](B& b) { return b.RequestCameraPermission(), VOID; },
            "RequestCameraPermission()", "RequestCameraPermission()", {} },
        { 32, "ShowAppSetting", [](B& b) { return b.ShowAppSetting(), VOID; }, "ShowAppSetting()", "ShowAppSetting()",
            {} },
        { 33, "IsShowReloadAd", [](B& b) { return Text(b.IsShowReloadAd()); }, "IsShowReloadAd()", "IsShowReloadAd()",
            Answer("IsShowReloadAd"), FLAGS },
        { 34, "IsShowSettingAd", [](B& b) { return Text(b.IsShowSettingAd()); }, "IsShowSettingAd()",
            "IsShowSettingAd()", Answer("IsShowSettingAd"), FLAGS },
        { 35, "GetRemoteConfigIntValue", [](B& b) { return Text(b.GetRemoteConfigIntValue("mrec_type")); },
            "GetRemoteConfigIntValue(mrec_type)", "GetRemoteConfigIntValue(mrec_type)", Remote("mrec_type"),
            { "42", "-5" } },
        { 36, "GetRemoteConfigStringValue",
            [](B& b) { return b.GetRemoteConfigStringValue("list_caller_id_notification"); },
            "GetRemoteConfigStringValue(list_caller_id_notification)",
            "GetRemoteConfigStringValue(list_caller_id_notification)", Remote("list_caller_id_notification"),
            { "2,4,\u00e9", "" } },
        { 37, "GetRemoteConfigBoolValue", [](B& b) { return Text(b.GetRemoteConfigBoolValue("show_collap_ad")); },
            "GetRemoteConfigBoolValue(show_collap_ad)", "GetRemoteConfigBoolValue(show_collap_ad)",
            Remote("show_collap_ad"), FLAGS },
        { 38, "LoadFBNative", [](B& b) { return b.LoadFBNative(), VOID; }, "LoadFBNative()", "LoadFBNative()", {} },
        { 39, "ShowFBNative", [](B& b) { return b.ShowFBNative(), VOID; }, "ShowFBNative()", "ShowFBNative()", {} },
        { 40, "HideFBNative", [](B& b) { return b.HideFBNative(), VOID; }, "HideFBNative()", "HideFBNative()", {} },
        { 41, "HideAllBannerAds", [](B& b) { return b.HideAllBannerAds(), VOID; }, "HideAllBannerAds()",
            "HideAllBannerAds()", {} },
        { 42, "HideAllRectAds", [](B& b) { return b.HideAllRectAds(), VOID; }, "HideAllRectAds()", "HideAllRectAds()",
            {} },
        { 43, "LoadOpenAppAds", [](B& b) { return b.LoadOpenAppAds(), VOID; }, "LoadOpenAppAds()", "LoadOpenAppAds()",
            {} },
        { 44, "ShowOpenAppAds", [](B& b) { return b.ShowOpenAppAds(), VOID; }, "ShowOpenAppAds()", "ShowOpenAppAds()",
            {} },
        { 45, "IsOpenAppAdsAvailable", [](B& b) { return Text(b.IsOpenAppAdsAvailable()); }, "IsOpenAppAdsAvailable()",
            "IsOpenAppAdsAvailable()", Answer("IsOpenAppAdsAvailable"), FLAGS },
        { 46, "DisableAdsInter", [](B& b) { return b.DisableAdsInter(), VOID; }, "DisableAdsInter()",
            "DisableAdsInter()", {} },
        { 47, "EnableAdsInter", [](B& b) { return b.EnableAdsInter(), VOID; }, "EnableAdsInter()", "EnableAdsInter()",
            {} },
        { 48, "IsConsentFlowFinish", [](B& b) { return Text(b.IsConsentFlowFinish()); }, "IsConsentFlowFinish()",
            "IsConsentFlowFinish()", Answer("IsConsentFlowFinish"), FLAGS },
        { 49, "AdMobCanRequestAds", [](B& b) { return Text(b.AdMobCanRequestAds()); }, "AdMobCanRequestAds()",
            "AdMobCanRequestAds()", Answer("AdMobCanRequestAds"), FLAGS },
        { 50, "DisableResumeAds", [](B& b) { return b.DisableResumeAds(), VOID; }, "DisableResumeAds()",
            "DisableResumeAds()", {} },
        { 51, "EnableResumeAds", [](B& b) { return b.EnableResumeAds(), VOID; }, "EnableResumeAds()",
            "EnableResumeAds()", {} },
        { 52, "LoadCollapsibleBanner", [](B& b) { return b.LoadCollapsibleBanner(), VOID; }, "LoadCollapsibleBanner()",
            "LoadCollapsibleBanner()", {} },
        { 53, "ShowFreeMrec", [](B& b) { return b.ShowFreeMrec("centered", 50), VOID; }, "ShowFreeMrec(centered,50)",
            "ShowFreeMrec(centered, 50)", {} },
        { 54, "HideFreeMrec", [](B& b) { return b.HideFreeMrec(), VOID; }, "HideFreeMrec()", "HideFreeMrec()", {} },
        { -1, "ShowInterAds()", [](B& b) { return b.ShowInterAds(), VOID; }, "ShowInterAds()", "ShowInterAds()", {} },
    };
}

// Checks first that the table is complete and then each row of it. A new bridge operation needs
// its own row and new totals here.
TEST_F(AndroidBridgeJvmTest, EveryOperationCallsItsJavaMethodWithItsArgumentsAndAnswerType)
{
    const auto operations = Operations();
    std::set<int> slots;
    for (const auto& operation : operations) {
        slots.insert(operation.slot);
    }
    // Slots 0 to 54 are 55 operations, and the class's own one makes 56.
    ASSERT_EQ(operations.size(), 56U);
    ASSERT_EQ(slots.size(), 56U) << "a slot is listed twice";
    // 56 different whole numbers with -1 as the lowest and 54 as the highest leave no room for a
    // gap, so these checks together prove that each slot is listed.
    ASSERT_EQ(*slots.begin(), -1);
    ASSERT_EQ(*slots.rbegin(), 54);

    // Built once, before the loop, so state kept in the bridge carries over from row to row while
    // the double is reset for each answer.
    TracedAndroidBridge bridge;
    EXPECT_EQ(JavaCalls(), "") << "binding the class calls nothing";
    for (const auto& operation : operations) {
        for (const auto& answer : operation.answers) {
            // Reset comes first, because the script and the callback switch below must still be in
            // force when the operation runs.
            Bridge().CallStatic("reset");
            // No receiver object is placed in this test, so the double is told not to report shown
            // ads back.
            Bridge().CallStatic("setCallbacksEnabled", false);
            if (operation.script) {
                operation.script(answer);
            }
            // Drops the entry left by the previous round, since exactly one is expected below.
            host::Trace::Clear();

            // This must run before the log and the trace are read. For slot 17 with "-2147483648",
            // the text is given to the double, comes back through the bridge as an int32_t, and is
            // printed again for the comparison.
            EXPECT_EQ(operation.call(bridge), answer) << operation.name;

            EXPECT_EQ(JavaCalls(), operation.javaCalls) << operation.name;
            // One entry even where the bridge makes two Java calls: ShowBanner hides the rectangle
            // ads itself, and that inner step must not show up as a bridge call of its own.
            EXPECT_THAT(bridge_test::TraceTexts("bridge"), ElementsAre(operation.trace)) << operation.name;
        }
    }
}

// Separates the operations that the ads switch silences from those that go through regardless.
TEST_F(AndroidBridgeJvmTest, WithAdsOffTheGuardedOperationsMakeNoNativeCallAtAll)
{
    GameConstants::ADS_OFF = true;
    TracedAndroidBridge bridge;
    Bridge().CallStatic("setCallbacksEnabled", false);

    // The ten calls from here on are the guarded ones. HideBanner and HideRECTAds are among them,
    // while the two native hides further down are not.
    bridge.ShowAds("p");
    bridge.ShowInterAds(9999);
    bridge.ShowInterAds();
    bridge.ShowVideoAds("", 99);
    bridge.ShowBanner();
    bridge.HideBanner();
    bridge.ShowNativeRectAd();
    bridge.ShowNativeBannerAd();
    bridge.ShowRECTAds();
    bridge.HideRECTAds();
    // Empty also means that the hides which normally come before ShowBanner, ShowNativeRectAd,
    // ShowNativeBannerAd and ShowRECTAds were skipped, so the guard has to come before them.
    EXPECT_EQ(JavaCalls(), "");
    EXPECT_EQ(bridge_test::TraceTexts("bridge").size(), 10U) << "the calls themselves are still traced";

    // These still reach Java with ads off: hiding whole groups or native ads, the free rectangle
    // ad and event logging.
    bridge.HideAllRectAds();
    bridge.HideAllBannerAds();
    bridge.HideNativeRectAd();
    bridge.HideNativeBannerAd();
    bridge.ShowFreeMrec("centered", 0);
    bridge.HideFreeMrec();
    // An event without parameters is sent as the empty object {} and not as an empty text.
    bridge.LogEvent("af_inters_ad_eligible", {});
    EXPECT_EQ(JavaCalls(),
        "HideAllRectAds()\nHideAllBannerAds()\nHideNativeRectAd()\nHideNativeBannerAd()\nShowFreeMrec(centered,0)\n"
        "HideFreeMrec()\nLogEvent(af_inters_ad_eligible,{})");
}

// The duration is traced as an argument but has no influence on the haptic that is played.
TEST_F(AndroidBridgeJvmTest, VibrationIsOneLightImpactOnThePhoneWhateverTheDuration)
{
    TracedAndroidBridge bridge;

    bridge.Vibrate(1000);
    bridge.Vibrate(100);

    // 1000 and 100 must give the same preset, once per call. The haptic is read from the host
    // trace because it doesn't pass through the Java class.
    EXPECT_THAT(bridge_test::TraceTexts("haptic"), ElementsAre("preset LightImpact", "preset LightImpact"));
    EXPECT_EQ(JavaCalls(), "");
}

// The log line and the Java argument must carry the same JSON, including the escaping.
TEST_F(AndroidBridgeJvmTest, LogEventWritesTheJsonTextAndSendsTheSameText)
{
    TracedAndroidBridge bridge;

    // Two parameters check that members keep the order given, and the quote in a"b checks that it
    // is written as \" inside the JSON string.
    bridge.LogEvent("open_scene", { { "name", "SelectModeView" }, { "type", "a\"b" } });

    EXPECT_TRUE(host::Log::Contains(R"(AndroidBridge log event: {"name":"SelectModeView","type":"a\"b"})"));
    EXPECT_EQ(JavaCalls(), R"(LogEvent(open_scene,{"name":"SelectModeView","type":"a\"b"}))");
}

// Making the Java side throw shows the order of the two steps: a line written after the call would
// be missing from the log.
TEST_F(AndroidBridgeJvmTest, RefCheckInWritesItsLineBeforeTheNativeCall)
{
    TracedAndroidBridge bridge;
    Bridge().CallStatic("setThrow", "RefCheckIn", "refused");

    EXPECT_THROW(bridge.RefCheckIn("token", "AB12"), host::jni::JavaException);

    // This is the whole log, so neither the token nor the code may be written to it.
    EXPECT_THAT(bridge_test::LogTexts(), ElementsAre("[ZelvoBridge] AndroidBridge: RefCheckIn"));
}

// The code lives in the bridge object and is sent after each login call for as long as it is not
// empty.
TEST_F(AndroidBridgeJvmTest, OpenLoginSceneSendsTheCachedReferralCodeOnlyWhenThereIsOne)
{
    TracedAndroidBridge bridge;

    bridge.OpenLoginScene();
    EXPECT_EQ(JavaCalls(), "OpenLoginScene()") << "without a code, exactly one native call";

    // Handling the link stores AB12 without a Java call. The second link is no referral, so it
    // returns false and must leave AB12 in place.
    ASSERT_TRUE(bridge.DeepLinkHandle("app://open/referral/AB12"));
    ASSERT_FALSE(bridge.DeepLinkHandle("app://open/settings"));
    EXPECT_EQ(bridge.GetRefCodeCached(), "AB12") << "a link that is no referral keeps the code";
    // Removes the first OpenLoginScene() from the log, so that the two logins below are compared
    // on their own.
    ClearJavaCalls();
    // Called twice because a code that was cleared on sending would be missing from the second
    // pair of calls.
    bridge.OpenLoginScene();
    bridge.OpenLoginScene();
    EXPECT_EQ(JavaCalls(), "OpenLoginScene()\nSetRefCodeCached(AB12)\nOpenLoginScene()\nSetRefCodeCached(AB12)")
        << "the code is not cleared";

    ASSERT_TRUE(bridge.DeepLinkHandle("app://open/referral/CD34"));
    ClearJavaCalls();
    bridge.OpenLoginScene();
    EXPECT_EQ(JavaCalls(), "OpenLoginScene()\nSetRefCodeCached(CD34)");

    // A referral link with nothing after the last slash still counts as a referral. It replaces
    // CD34 with an empty code, which is how a stored code can be removed.
    ASSERT_TRUE(bridge.DeepLinkHandle("app://open/referral/"));
    EXPECT_EQ(bridge.GetRefCodeCached(), "");
    ClearJavaCalls();
    bridge.OpenLoginScene();
    EXPECT_EQ(JavaCalls(), "OpenLoginScene()") << "an empty code is not sent";
}

// The table is one running story: all rows go to the same bridge, so cachedAfter depends on the
// rows above it.
TEST_F(AndroidBridgeJvmTest, DeepLinksAreReadLocallyAndOnlyAReferralLinkReplacesTheCode)
{
    struct LinkCase {
        const char* url;
        bool referral;
        // For a link that is no referral, this is the code left by an earlier row.
        const char* cachedAfter;
    };
    const LinkCase cases[] = {
        { "app://open/referral/AB12", true, "AB12" },
        { "app://open/referral", false, "AB12" },
        { "app://host:8080/referral/CD34", false, "AB12" },
        { "app://open/Referral/CD34", false, "AB12" },
        { "no colon/referral/CD34", false, "AB12" },
        { "", false, "AB12" },
        { "app:referral/CD34:9", true, "CD34" },
        { "app://open/referral/", true, "" },
    };
    TracedAndroidBridge bridge;
    for (const auto& row : cases) {
        // The link is handled before the code is read, so each row checks the state right after
        // its own link.
        EXPECT_EQ(bridge.DeepLinkHandle(row.url), row.referral) << row.url;
        EXPECT_EQ(bridge.GetRefCodeCached(), row.cachedAfter) << row.url;
    }
    EXPECT_EQ(JavaCalls(), "") << "reading a link calls nothing native";
}

// The bridge's own calls of every argument and answer kind, on the thread
// that embedded the VM: no Java frame frees their local references, so each
// one must be released as it goes, or -Xcheck:jni reports them piling up.
TEST_F(AndroidBridgeJvmTest, TenThousandBridgeCallsKeepTheLocalReferencesFlat)
{
    // Expects the VM to be set up by the fixture, as the local references counted here are those
    // of the current thread.
    TracedAndroidBridge bridge;
    Bridge().CallStatic("setCallbacksEnabled", false);
    Bridge().CallStatic("setRemote", "list_caller_id_notification", "1,3,4,9");
    Bridge().CallStatic("setRemote", "mrec_type", "2");
    Bridge().CallStatic("setAnswer", "GetCurrentAccessToken", "tok");
    // Taken after the scripting calls, so whatever they leave behind is part of the baseline and
    // not blamed on the bridge.
    const int64_t before = host::jni::LiveLocalRefs();
    for (int i = 0; i < 10000; ++i) {
        ASSERT_EQ(bridge.GetRemoteConfigStringValue("list_caller_id_notification"), "1,3,4,9");
        ASSERT_EQ(bridge.GetRemoteConfigIntValue("mrec_type"), 2);
        // The same key holds "2" and was just read as the number 2. Read as a flag it gives false,
        // because that text is not "true".
        ASSERT_FALSE(bridge.GetRemoteConfigBoolValue("mrec_type"));
        ASSERT_EQ(bridge.GetCurrentAccessToken(), "tok");
        // The changing number makes each call's argument different from the last.
        bridge.ShowVideoAds("unlock", i);
        bridge.RefCheckIn("tok", "AB12");
        // Checked in each round, so a leak stops the test at once and names the round instead of
        // showing up as a total after 10000.
        ASSERT_EQ(host::jni::LiveLocalRefs(), before) << "after round " << i;
        // True in rounds 999, 1999 and so on, ten times in all. The double's log, the trace and
        // the host log would otherwise grow through all 10000 rounds.
        if (i % 1000 == 999) {
            ClearJavaCalls();
            host::Trace::Clear();
            host::Log::Clear();
        }
    }
    // A second check beside the count: the VM itself must have had nothing to report about the JNI
    // calls.
    EXPECT_THAT(jni_test::TakeJniWarnings(), IsEmpty());
}

// A Java exception must become a C++ one and be cleared in the VM, because most JNI functions must
// not be called while one is pending.
TEST_F(AndroidBridgeJvmTest, AJavaExceptionReachesTheCallerAndLeavesNothingPending)
{
    TracedAndroidBridge bridge;
    Bridge().CallStatic("setThrow", "ShowBanner", "banner-failure-1");
    Bridge().CallStatic("setThrow", "IsOnline", "offline-failure-2");

    // Caught by hand instead of with EXPECT_THROW, so that the Java class name and message can be
    // compared too.
    try {
        bridge.ShowBanner();
        FAIL() << "ShowBanner did not throw";
    } catch (const host::jni::JavaException& error) {
        EXPECT_EQ(error.ClassName(), "java.lang.IllegalStateException");
        EXPECT_EQ(error.Message(), "banner-failure-1");
    }
    EXPECT_FALSE(host::jni::Jvm::Env().ExceptionCheck());
    // ShowBanner() is in the log although it threw, so the double writes a call down before it
    // throws.
    EXPECT_EQ(JavaCalls(), "HideAllRectAds()\nShowBanner()") << "the preparatory hide ran first";

    EXPECT_THROW(bridge.IsOnline(), host::jni::JavaException);
    EXPECT_FALSE(host::jni::Jvm::Env().ExceptionCheck());

    // A null message switches the throwing off for this method. The cast gives the null a string
    // type, which a bare nullptr doesn't have.
    Bridge().CallStatic("setThrow", "ShowBanner", static_cast<const char*>(nullptr));
    ClearJavaCalls();
    bridge.ShowBanner();
    EXPECT_EQ(JavaCalls(), "HideAllRectAds()\nShowBanner()") << "the bridge still works";
}

// Adds what a callback needs on its way back: a hub to publish on and a scene object with the
// receiving component.
class RoundTripTest : public AndroidBridgeJvmTest {
protected:
    void SetUp() override
    {
        // The base step comes first, as it starts the test's host and checks the ads flag; with
        // ads off, no ad would be shown or reported.
        AndroidBridgeJvmTest::SetUp();
        hub = bridge_test::RegisterHub();
        receiver = &host::GameObject::Create("SdkReceiver").AddComponent<prankcall::ZelvoSdkHelper>();
    }

    // The fixture holds a share of the hub, so it stays alive for the whole test and the spies can
    // refer to it.
    std::shared_ptr<host::IMessageHub> hub;
    // Not owned: the component belongs to its game object. It is kept to check who sent a message.
    prankcall::ZelvoSdkHelper* receiver = nullptr;
};

// Follows one request code from the bridge call through Java to the hub message.
TEST_F(RoundTripTest, AnInterstitialShownByTheBridgeIsReportedOnTheHubAtTheNextFrame)
{
    // Has to listen before the ad is shown, or the message would already have passed.
    bridge_test::HubSpy<prankcall::InterAdsCallback> inter(*hub);
    TracedAndroidBridge bridge;

    bridge.ShowInterAds(GameConstants::DEFAULT_ADS_REQUEST_CODE);
    EXPECT_THAT(inter.received, IsEmpty()) << "the callback waits for the next frame";

    // Callbacks are held until the engine runs a frame, so nothing arrives without this step.
    Engine::Step();

    ASSERT_EQ(inter.received.size(), 1U);
    EXPECT_EQ(inter.received[0].code, 9999);
    // The sender must be the very component placed in SetUp, not just some object of that type.
    EXPECT_EQ(inter.received[0].SenderAs<prankcall::ZelvoSdkHelper>(), receiver);
}

// The two answers travel on different channels: the reward on the hub, the refusal through a
// broker event.
TEST_F(RoundTripTest, ARewardAndACameraRefusalComeBackTheSameWay)
{
    bridge_test::HubSpy<prankcall::VideoAdsCallback> video(*hub);
    bridge_test::BrokerSpy<prankcall::CameraPermissionDeniedEvent> denied;
    // Sets the answer to the coming permission request: refused, with the instruction text that
    // the event must carry.
    Bridge().CallStatic("setCameraPermissionResult", false, "ShowAlert");
    TracedAndroidBridge bridge;

    // The offset shows that the code asked for is the one reported, not a fixed value. The
    // expected 106 means a base of 99, since 99 + 7 = 106.
    bridge.ShowVideoAds("", GameConstants::UNLOCK_GUN_ADS_REQUEST_CODE + 7);
    bridge.RequestCameraPermission();
    // One frame must deliver both pending callbacks.
    Engine::Step();

    ASSERT_EQ(video.received.size(), 1U);
    EXPECT_EQ(video.received[0].requestCode, 106);
    ASSERT_EQ(denied.received.size(), 1U);
    EXPECT_EQ(denied.received[0].Instruction, "ShowAlert");
}

} // namespace

/*
 * Checks, inside a real JVM, the Java double that takes the place of the native SDK's bridge class
 * in tests; it is compiled only when PRANKCALL_JVM_TESTS is set. Calls go through JavaClass into
 * static Java methods, and the double records each one as text and answers with defaults or with
 * what a test has scripted. Callbacks travel the other way, as messages to a named game object,
 * and arrive when the engine steps. The script, the record and the callback switch sit on the Java
 * side, reached by the double's own lowercase methods such as setAnswer and clearCalls.
 */
#if PRANKCALL_JVM_TESTS

#include "tests/host/jni/TestJvm.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/jni/JavaClass.h"
#include "host/jni/JavaException.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using host::Engine;
using host::GameObject;
using host::jni::JavaClass;
using host::jni::JavaException;
using jni_test::MessageRecorder;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// Adds two helpers to the JVM fixture: one reads the double's record, the other makes the object
// that receives its callbacks.
class BridgeDoubleTest : public jni_test::JvmTest {
protected:
    // The record comes back as one string, a call per line, with no newline after the last.
    static std::string Calls() { return Bridge().CallStatic<std::string>("calls"); }

    // Callbacks find their receiver by the object's name, and the recorder is given the message
    // names it is to take. A test must call this before the step that delivers them.
    MessageRecorder& SdkHelper()
    {
        return GameObject::Create("ZelvoSdkHelper")
            .AddComponent<MessageRecorder>(std::vector<std::string> { "OnShowInterAds", "OnVideoRewardedWithCode",
                "OnCameraPermissionGranted", "OnCameraPermissionDenied", "OnNetworkLost" });
    }
};

// Every method the app calls on the native SDK's bridge class, with the Java
// types of its signature: a call that found no such static method would throw
// NoSuchMethodError.
TEST_F(BridgeDoubleTest, HasEveryMethodWithItsSignatureAndRecordsEachCall)
{
    // Pairs one call with the line it must leave in the record: the method's name, then its
    // arguments in brackets, joined by commas and without quotes.
    struct Case {
        std::function<void(const JavaClass&)> call;
        const char* recorded;
    };
    // The template argument and the C++ argument types select the Java signature, so a wrong
    // return type fails like a wrong name. ShowInterAds is listed twice because it exists with and
    // without a request code.
    const Case cases[] = {
        { [](const JavaClass& b) { b.CallStatic("WarmUp"); }, "WarmUp()" },
        { [](const JavaClass& b) { b.CallStatic<bool>("IsRewardedVideoAvailable"); }, "IsRewardedVideoAvailable()" },
        { [](const JavaClass& b) { b.CallStatic<bool>("IsOnline"); }, "IsOnline()" },
        { [](const JavaClass& b) { b.CallStatic("ShowVideoReward"); }, "ShowVideoReward()" },
        { [](const JavaClass& b) { b.CallStatic<bool>("IsInterAdsAvailable"); }, "IsInterAdsAvailable()" },
        { [](const JavaClass& b) { b.CallStatic("ShowInterAds", 9999); }, "ShowInterAds(9999)" },
        { [](const JavaClass& b) { b.CallStatic("ShowVideoAds", "unlock", 105); }, "ShowVideoAds(unlock,105)" },
        { [](const JavaClass& b) { b.CallStatic("LogEvent", "open_scene", R"({"name":"GunView"})"); },
            R"(LogEvent(open_scene,{"name":"GunView"}))" },
        { [](const JavaClass& b) { b.CallStatic("ActiveFlashLight"); }, "ActiveFlashLight()" },
        { [](const JavaClass& b) { b.CallStatic("OpenInternetSetting"); }, "OpenInternetSetting()" },
        { [](const JavaClass& b) { b.CallStatic("ShowBanner"); }, "ShowBanner()" },
        { [](const JavaClass& b) { b.CallStatic("HideBanner"); }, "HideBanner()" },
        { [](const JavaClass& b) { b.CallStatic("ShowNativeRectAd"); }, "ShowNativeRectAd()" },
        { [](const JavaClass& b) { b.CallStatic("HideNativeRectAd"); }, "HideNativeRectAd()" },
        { [](const JavaClass& b) { b.CallStatic("ShowNativeBannerAd"); }, "ShowNativeBannerAd()" },
        { [](const JavaClass& b) { b.CallStatic("HideNativeBannerAd"); }, "HideNativeBannerAd()" },
        { [](const JavaClass& b) { b.CallStatic<int32_t>("GetGameplayAdType"); }, "GetGameplayAdType()" },
        { [](const JavaClass& b) { b.CallStatic<int32_t>("GetRectAdType"); }, "GetRectAdType()" },
        { [](const JavaClass& b) { b.CallStatic("ShowMRECT"); }, "ShowMRECT()" },
        { [](const JavaClass& b) { b.CallStatic("HideMRECT"); }, "HideMRECT()" },
        { [](const JavaClass& b) { b.CallStatic("SetDebug", true); }, "SetDebug(true)" },
        { [](const JavaClass& b) { b.CallStatic("OpenLoginScene"); }, "OpenLoginScene()" },
        { [](const JavaClass& b) { b.CallStatic("SetRefCodeCached", "AB12"); }, "SetRefCodeCached(AB12)" },
        { [](const JavaClass& b) { b.CallStatic("GetUserInfo", "token"); }, "GetUserInfo(token)" },
        { [](const JavaClass& b) { b.CallStatic("RefCheckIn", "token", "AB12"); }, "RefCheckIn(token,AB12)" },
        { [](const JavaClass& b) { b.CallStatic<std::string>("GetCurrentAccessToken"); }, "GetCurrentAccessToken()" },
        { [](const JavaClass& b) { b.CallStatic("JoinCampaign", "token"); }, "JoinCampaign(token)" },
        { [](const JavaClass& b) { b.CallStatic("OpenRate"); }, "OpenRate()" },
        { [](const JavaClass& b) { b.CallStatic<bool>("IsCameraPermissionGranted"); }, "IsCameraPermissionGranted()" },
        { [](const JavaClass& b) { b.CallStatic("RequestCameraPermission"); }, "RequestCameraPermission()" },
        { [](const JavaClass& b) { b.CallStatic("ShowAppSetting"); }, "ShowAppSetting()" },
        { [](const JavaClass& b) { b.CallStatic<bool>("IsShowReloadAd"); }, "IsShowReloadAd()" },
        { [](const JavaClass& b) { b.CallStatic<bool>("IsShowSettingAd"); }, "IsShowSettingAd()" },
        { [](const JavaClass& b) { b.CallStatic<int32_t>("GetRemoteConfigIntValue", "mrec_type"); },
            "GetRemoteConfigIntValue(mrec_type)" },
        { [](const JavaClass& b) { b.CallStatic<std::string>("GetRemoteConfigStringValue", "enable_rewarded_list"); },
            "GetRemoteConfigStringValue(enable_rewarded_list)" },
        { [](const JavaClass& b) { b.CallStatic<bool>("GetRemoteConfigBoolValue", "show_open_ads"); },
            "GetRemoteConfigBoolValue(show_open_ads)" },
        { [](const JavaClass& b) { b.CallStatic("LoadFBNative"); }, "LoadFBNative()" },
        { [](const JavaClass& b) { b.CallStatic("ShowFBNative"); }, "ShowFBNative()" },
        { [](const JavaClass& b) { b.CallStatic("HideFBNative"); }, "HideFBNative()" },
        { [](const JavaClass& b) { b.CallStatic("HideAllBannerAds"); }, "HideAllBannerAds()" },
        { [](const JavaClass& b) { b.CallStatic("HideAllRectAds"); }, "HideAllRectAds()" },
        { [](const JavaClass& b) { b.CallStatic("LoadOpenAppAds"); }, "LoadOpenAppAds()" },
        { [](const JavaClass& b) { b.CallStatic("ShowOpenAppAds"); }, "ShowOpenAppAds()" },
        { [](const JavaClass& b) { b.CallStatic<bool>("IsOpenAppAdsAvailable"); }, "IsOpenAppAdsAvailable()" },
        { [](const JavaClass& b) { b.CallStatic("DisableAdsInter"); }, "DisableAdsInter()" },
        { [](const JavaClass& b) { b.CallStatic("EnableAdsInter"); }, "EnableAdsInter()" },
        { [](const JavaClass& b) { b.CallStatic<bool>("IsConsentFlowFinish"); }, "IsConsentFlowFinish()" },
        { [](const JavaClass& b) { b.CallStatic<bool>("AdMobCanRequestAds"); }, "AdMobCanRequestAds()" },
        { [](const JavaClass& b) { b.CallStatic("DisableResumeAds"); }, "DisableResumeAds()" },
        { [](const JavaClass& b) { b.CallStatic("EnableResumeAds"); }, "EnableResumeAds()" },
        { [](const JavaClass& b) { b.CallStatic("LoadCollapsibleBanner"); }, "LoadCollapsibleBanner()" },
        { [](const JavaClass& b) { b.CallStatic("ShowFreeMrec", "centered", 50); }, "ShowFreeMrec(centered,50)" },
        { [](const JavaClass& b) { b.CallStatic("HideFreeMrec"); }, "HideFreeMrec()" },
        { [](const JavaClass& b) { b.CallStatic("ShowInterAds"); }, "ShowInterAds()" },
    };
    // One class object serves all the cases, so their calls land in one record in the order of the
    // table.
    const JavaClass bridge = Bridge();
    std::string expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recorded);
        EXPECT_NO_THROW(c.call(bridge));
        // The newline goes before each line but the first, which matches a record that does not
        // end in one.
        expected += (expected.empty() ? "" : "\n") + std::string(c.recorded);
    }
    EXPECT_EQ(Calls(), expected);
    // There is one count for each of the 54 cases, so a new case must raise this number. Reading
    // the record just before did not add to it.
    EXPECT_EQ(bridge.CallStatic<int32_t>("callCount"), 54);

    bridge.CallStatic("clearCalls");
    EXPECT_EQ(Calls(), "");
}

// The record is bounded while the count is not: the oldest lines are dropped, but they still
// count.
TEST_F(BridgeDoubleTest, TheRecordKeepsTheLatestCallsAndCountsThemAll)
{
    // The double's RECORD_LIMIT: a run of days of app time records far more.
    constexpr int limit = 10000;
    const JavaClass bridge = Bridge();
    // Each call carries its own number, so the lines that are left show exactly which calls were
    // dropped.
    for (int i = 0; i < limit + 3; ++i) {
        bridge.CallStatic("SetRefCodeCached", std::to_string(i));
    }
    EXPECT_EQ(bridge.CallStatic<int32_t>("callCount"), limit + 3);
    const std::string calls = Calls();
    // Of the calls numbered 0 to 10002, the first three are gone, so the record starts at 3.
    EXPECT_TRUE(calls.starts_with("SetRefCodeCached(3)\nSetRefCodeCached(4)\n")) << calls.substr(0, 60);
    EXPECT_TRUE(calls.ends_with("\nSetRefCodeCached(" + std::to_string(limit + 2) + ")"));
    // Ten thousand lines have 9999 newlines between them, which proves that nothing in the middle
    // was lost.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), '\n'), limit - 1);

    bridge.CallStatic("clearCalls");
    // Clearing sets the count back as well as the text, and the next call starts a fresh record.
    EXPECT_EQ(bridge.CallStatic<int32_t>("callCount"), 0);
    bridge.CallStatic("OpenRate");
    EXPECT_EQ(Calls(), "OpenRate()");
}

// A question is a bridge method that returns a value. Each has a default answer, which a test can
// override by method name and later restore.
TEST_F(BridgeDoubleTest, QuestionsAnswerAsScripted)
{
    const JavaClass bridge = Bridge();
    EXPECT_TRUE(bridge.CallStatic<bool>("IsOnline"));
    EXPECT_EQ(bridge.CallStatic<int32_t>("GetRectAdType"), 0);
    EXPECT_EQ(bridge.CallStatic<std::string>("GetCurrentAccessToken"), "");

    // Answers are scripted as text whatever the method returns; the double turns 'false' into a
    // boolean and '2' into an int.
    bridge.CallStatic("setAnswer", "IsOnline", "false");
    bridge.CallStatic("setAnswer", "GetRectAdType", "2");
    bridge.CallStatic("setAnswer", "GetCurrentAccessToken", "tok");
    EXPECT_FALSE(bridge.CallStatic<bool>("IsOnline"));
    // Scripting one question leaves the others at their defaults.
    EXPECT_TRUE(bridge.CallStatic<bool>("IsInterAdsAvailable"));
    EXPECT_EQ(bridge.CallStatic<int32_t>("GetRectAdType"), 2);
    EXPECT_EQ(bridge.CallStatic<std::string>("GetCurrentAccessToken"), "tok");

    // A null answer removes the script, so the default true comes back. The cast gives the null a
    // string type, which a bare nullptr lacks.
    bridge.CallStatic("setAnswer", "IsOnline", static_cast<const char*>(nullptr));
    EXPECT_TRUE(bridge.CallStatic<bool>("IsOnline"));
    // Scripting a method that returns nothing is refused at once, so a misspelt or misplaced
    // script does not pass unnoticed.
    EXPECT_THROW(bridge.CallStatic("setAnswer", "ShowBanner", "true"), JavaException); // not a question
}

// Remote values are scripted by configuration key, apart from the answers by method name, and one
// text store serves the three typed getters.
TEST_F(BridgeDoubleTest, RemoteValuesAnswerAsScripted)
{
    const JavaClass bridge = Bridge();
    EXPECT_EQ(bridge.CallStatic<int32_t>("GetRemoteConfigIntValue", "mrec_type"), 0);
    EXPECT_EQ(bridge.CallStatic<std::string>("GetRemoteConfigStringValue", "list"), "");
    EXPECT_FALSE(bridge.CallStatic<bool>("GetRemoteConfigBoolValue", "flag"));

    bridge.CallStatic("setRemote", "mrec_type", "2");
    bridge.CallStatic("setRemote", "list", "1,3,4");
    bridge.CallStatic("setRemote", "flag", "true");
    // A key set to null is different from a key never set: it still answers, and the Java null
    // reaches C++ as a string.
    bridge.CallStatic("setRemote", "nulled", static_cast<const char*>(nullptr));
    EXPECT_EQ(bridge.CallStatic<int32_t>("GetRemoteConfigIntValue", "mrec_type"), 2);
    EXPECT_EQ(bridge.CallStatic<std::string>("GetRemoteConfigStringValue", "list"), "1,3,4");
    EXPECT_TRUE(bridge.CallStatic<bool>("GetRemoteConfigBoolValue", "flag"));
    EXPECT_EQ(bridge.CallStatic<std::string>("GetRemoteConfigStringValue", "nulled"), ""); // Java null

    // Keys never set answer the defaults; the set ones keep their values.
    bridge.CallStatic("setRemoteDefaults", true, 1, "none");
    // The defaults were given in the order boolean, int, string, one for each getter.
    EXPECT_TRUE(bridge.CallStatic<bool>("GetRemoteConfigBoolValue", "unset"));
    EXPECT_EQ(bridge.CallStatic<int32_t>("GetRemoteConfigIntValue", "unset"), 1);
    EXPECT_EQ(bridge.CallStatic<std::string>("GetRemoteConfigStringValue", "unset"), "none");
    EXPECT_EQ(bridge.CallStatic<int32_t>("GetRemoteConfigIntValue", "mrec_type"), 2);
    // Takes the defaults back to what they were at the start of the test, as the next three checks
    // show.
    bridge.CallStatic("reset");
    EXPECT_FALSE(bridge.CallStatic<bool>("GetRemoteConfigBoolValue", "unset"));
    EXPECT_EQ(bridge.CallStatic<int32_t>("GetRemoteConfigIntValue", "unset"), 0);
    EXPECT_EQ(bridge.CallStatic<std::string>("GetRemoteConfigStringValue", "unset"), "");

    // The text is accepted here and parsed only when it is read as an int, so the exception comes
    // from the getter.
    bridge.CallStatic("setRemote", "broken", "abc");
    try {
        bridge.CallStatic<int32_t>("GetRemoteConfigIntValue", "broken");
        // Reached only if the call did not throw; without it, a missing exception would let the
        // test pass.
        ADD_FAILURE() << "no exception";
    } catch (const JavaException& error) {
        EXPECT_EQ(error.ClassName(), "java.lang.NumberFormatException");
    }
}

// A scripted failure belongs to one method and lasts until it is taken back with null.
TEST_F(BridgeDoubleTest, AScriptedFailureThrowsAJavaExceptionAfterRecordingTheCall)
{
    const JavaClass bridge = Bridge();
    bridge.CallStatic("setThrow", "ShowBanner", "no banner today");
    try {
        bridge.CallStatic("ShowBanner");
        ADD_FAILURE() << "no exception";
    } catch (const JavaException& error) {
        // Both the Java class name and the message must survive the crossing into the C++
        // exception.
        EXPECT_EQ(error.ClassName(), "java.lang.IllegalStateException");
        EXPECT_EQ(error.Message(), "no banner today");
    }
    // The record is made before the throw, so a test can still see that the failing call took
    // place.
    EXPECT_EQ(Calls(), "ShowBanner()");
    bridge.CallStatic("setThrow", "ShowBanner", static_cast<const char*>(nullptr));
    EXPECT_NO_THROW(bridge.CallStatic("ShowBanner"));
}

// An ad shown with a request code sends that code back as text, so 12 arrives as '12'. Calls
// without a code send nothing.
TEST_F(BridgeDoubleTest, AdsReportBackToTheSdkHelperWithTheirRequestCode)
{
    MessageRecorder& helper = SdkHelper();
    const JavaClass bridge = Bridge();
    bridge.CallStatic("ShowInterAds", 12);
    bridge.CallStatic("ShowVideoAds", "unlock", 104);
    bridge.CallStatic("ShowInterAds"); // no code, no callback
    bridge.CallStatic("ShowVideoReward");
    // Nothing may arrive inside the bridge call itself; the messages wait for the next step.
    EXPECT_THAT(helper.received, IsEmpty());

    Engine::Step();
    // One step delivers all the waiting messages in the order of the calls, and the two calls
    // without a code leave no entry.
    EXPECT_THAT(helper.received, ElementsAre(Pair("OnShowInterAds", "12"), Pair("OnVideoRewardedWithCode", "104")));
}

// Three requests are made before a single step, each under a different script. Each gets its own
// answer, so the script is read when the request is made and not when the message is delivered.
TEST_F(BridgeDoubleTest, ACameraRequestAnswersAsScripted)
{
    MessageRecorder& helper = SdkHelper();
    const JavaClass bridge = Bridge();
    // Nothing has been scripted yet, so this request shows the default, which is to grant the
    // permission.
    bridge.CallStatic("RequestCameraPermission");
    bridge.CallStatic("setCameraPermissionResult", false, "ShowAlert");
    bridge.CallStatic("RequestCameraPermission");
    // A refusal may carry a text for the app, as above, or none, as here; the message is sent
    // either way.
    bridge.CallStatic("setCameraPermissionResult", false, "");
    bridge.CallStatic("RequestCameraPermission");
    Engine::Step();
    EXPECT_THAT(helper.received,
        ElementsAre(Pair("OnCameraPermissionGranted", ""), Pair("OnCameraPermissionDenied", "ShowAlert"),
            Pair("OnCameraPermissionDenied", "")));
}

TEST_F(BridgeDoubleTest, CallbacksCanBeSwitchedOffAndSentByHand)
{
    MessageRecorder& helper = SdkHelper();
    const JavaClass bridge = Bridge();
    // The switch stops only the callbacks that the double sends by itself.
    bridge.CallStatic("setCallbacksEnabled", false);
    bridge.CallStatic("ShowInterAds", 12);
    bridge.CallStatic("RequestCameraPermission");
    // Goes out although callbacks are off, so a test can decide alone what the app hears and when.
    bridge.CallStatic("sendCallback", "OnNetworkLost", "");
    Engine::Step();
    EXPECT_THAT(helper.received, ElementsAre(Pair("OnNetworkLost", "")));
    // The silenced calls are still recorded, while the double's own control methods leave no line.
    EXPECT_EQ(Calls(), "ShowInterAds(12)\nRequestCameraPermission()");
}

} // namespace

#endif

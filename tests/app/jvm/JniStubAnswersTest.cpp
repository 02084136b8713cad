/*
 * Holds the JNI bridge and the desktop stub to the same answers by asking both the same question
 * through IZelvoBridge and comparing the results. The getters without arguments come from a table
 * of lambdas, and the remote config values from the shared key list plus one unknown key of each
 * kind. The last test changes the answers on the Java side and shows that making a new bridge
 * brings the stub's answers back.
 */
#include "app/BridgeChoice.h"
#include "host/jni/JavaClass.h"
#include "src/bridge/EditorBridge.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/bridge/RemoteConfigKeys.h"
#include "tests/support/HostTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using prankcall::IZelvoBridge;
using prankcall::RemoteConfigKeys;
using prankcall::RemoteConfigKind;

// The JNI bridge as the runner makes it, beside the desktop stub: every
// answer a scenario can read must be the same on both.
class JniStubAnswersTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // MakeBridgeFactory returns a callable, and the trailing call makes the bridge itself. It
        // comes after the base SetUp, so each test starts with a newly made bridge.
        jni = prankcall::MakeBridgeFactory(prankcall::BridgeKind::Jni, nullptr)();
    }

    std::unique_ptr<IZelvoBridge> jni;
    prankcall::EditorBridge stub;
};

// Turns a bool into text so that bool, int and string getters all fit the one return type of
// Question::ask.
std::string Text(bool value)
{
    return value ? "true" : "false";
}

// The name is used only to label a failure; the lambda makes the call.
struct Question {
    const char* name;
    std::function<std::string(IZelvoBridge&)> ask;
};

TEST_F(JniStubAnswersTest, EveryQuestionOfTheBridgeAnswersAsTheStub)
{
    const std::vector<Question> questions = {
        { "IsVideoRewardAvailable", [](IZelvoBridge& b) { return Text(b.IsVideoRewardAvailable()); } },
        { "IsOnline", [](IZelvoBridge& b) { return Text(b.IsOnline()); } },
        { "IsInterAdsAvailable", [](IZelvoBridge& b) { return Text(b.IsInterAdsAvailable()); } },
        { "GetGameplayAdType", [](IZelvoBridge& b) { return std::to_string(b.GetGameplayAdType()); } },
        { "GetRectAdType", [](IZelvoBridge& b) { return std::to_string(b.GetRectAdType()); } },
        { "GetCurrentAccessToken", [](IZelvoBridge& b) { return b.GetCurrentAccessToken(); } },
        { "IsCameraPermissionGranted", [](IZelvoBridge& b) { return Text(b.IsCameraPermissionGranted()); } },
        { "IsShowReloadAd", [](IZelvoBridge& b) { return Text(b.IsShowReloadAd()); } },
        { "IsShowSettingAd", [](IZelvoBridge& b) { return Text(b.IsShowSettingAd()); } },
        { "IsOpenAppAdsAvailable", [](IZelvoBridge& b) { return Text(b.IsOpenAppAdsAvailable()); } },
        { "IsConsentFlowFinish", [](IZelvoBridge& b) { return Text(b.IsConsentFlowFinish()); } },
        { "AdMobCanRequestAds", [](IZelvoBridge& b) { return Text(b.AdMobCanRequestAds()); } },
    };
    for (const Question& question : questions) {
        SCOPED_TRACE(question.name);
        // EXPECT rather than ASSERT lets the loop go on, so one run reports every question that
        // differs.
        EXPECT_EQ(question.ask(*jni), question.ask(stub));
    }
}

TEST_F(JniStubAnswersTest, EveryRemoteKeyAndAnUnknownKeyOfEachKindAnswerAsTheStub)
{
    std::vector<prankcall::RemoteConfigKey> keys(RemoteConfigKeys::ALL.begin(), RemoteConfigKeys::ALL.end());
    // The kind picks the getter in the switch below. The loop reads only key and kind, so the
    // remaining fields are fillers and not expected answers.
    keys.push_back({ "no_such_bool", RemoteConfigKind::Bool, false, 0, {} });
    keys.push_back({ "no_such_int", RemoteConfigKind::Int, false, 0, {} });
    keys.push_back({ "no_such_text", RemoteConfigKind::String, false, 0, {} });
    for (const auto& entry : keys) {
        const std::string key(entry.key);
        SCOPED_TRACE(key);
        switch (entry.kind) {
        case RemoteConfigKind::Bool:
            EXPECT_EQ(jni->GetRemoteConfigBoolValue(key), stub.GetRemoteConfigBoolValue(key));
            break;
        case RemoteConfigKind::Int:
            EXPECT_EQ(jni->GetRemoteConfigIntValue(key), stub.GetRemoteConfigIntValue(key));
            break;
        case RemoteConfigKind::String:
            EXPECT_EQ(jni->GetRemoteConfigStringValue(key), stub.GetRemoteConfigStringValue(key));
            break;
        }
    }
}

TEST_F(JniStubAnswersTest, ANewRunForgetsWhatTheDoubleWasToldAndAnswersAsTheStubAgain)
{
    const host::jni::JavaClass javaBridge("com.zelvo.sdk.AndroidBridge");
    javaBridge.CallStatic("setAnswer", "IsConsentFlowFinish", "false");
    javaBridge.CallStatic("setRemote", "mrec_type", "7");
    // Changes the answer for keys without a value of their own, which the no_such_bool check at
    // the end covers.
    javaBridge.CallStatic("setRemoteDefaults", false, 0, "");
    // Proves that the double took the new answer; without this the comparisons below could pass
    // with nothing to forget.
    ASSERT_FALSE(jni->IsConsentFlowFinish());

    // The new bridge is made before the assignment destroys the old one, so for a moment both
    // exist.
    jni = prankcall::MakeBridgeFactory(prankcall::BridgeKind::Jni, nullptr)();
    EXPECT_EQ(jni->IsConsentFlowFinish(), stub.IsConsentFlowFinish());
    EXPECT_EQ(jni->GetRemoteConfigIntValue("mrec_type"), stub.GetRemoteConfigIntValue("mrec_type"));
    EXPECT_EQ(jni->GetRemoteConfigBoolValue("no_such_bool"), stub.GetRemoteConfigBoolValue("no_such_bool"));
}

} // namespace

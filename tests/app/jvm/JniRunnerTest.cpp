/*
 * Boots the whole app through the JNI bridge and then checks, from the Java side, what reached it.
 * Each test fills RunOptions, runs a scenario through app_test, and then calls static methods of
 * the same Java class. Those methods work on state that lasts beyond a run, so it serves as
 * evidence here and must not leak into the run after it.
 */
#include "tests/app/AppTestSupport.h"

#include "host/engine/Engine.h"
#include "host/jni/JavaClass.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/UIPopup.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using testing::HasSubstr;

class JniRunnerTest : public app_test::DataFolderTest { };

TEST_F(JniRunnerTest, TheAppBootsToTheEndOfItsStartUpAgainstTheJavaTestDouble)
{
    prankcall::RunOptions options;
    options.dataDir = dataDir;
    options.bridge = prankcall::BridgeKind::Jni;
    options.clock = "2026-03-10T15:00";
    options.scenario = std::filesystem::path(__FILE__).parent_path() / "jni-boot.scenario";
    const auto result = app_test::RunFile(options);
    ASSERT_EQ(result.status, prankcall::RunStatus::Passed) << result.err;

    // The calls crossed into Java.
    host::jni::JavaClass bridge("com.zelvo.sdk.AndroidBridge");
    const std::string calls = bridge.CallStatic<std::string>("calls");
    EXPECT_THAT(calls, HasSubstr("GetRemoteConfigIntValue(banner_type_of_screen_1)"));
    EXPECT_THAT(calls, HasSubstr("IsConsentFlowFinish"));
    EXPECT_THAT(calls, HasSubstr("EnableResumeAds"));

    // A callback the SDK sends reaches the receiver at the next frame.
    bridge.CallStatic("sendCallback", "OnNetworkLost", "");
    // The run is over by now, so frames have to be stepped by hand before the popup can show.
    host::Engine::StepFrames(2);
    const auto shown = host::PopupCatalogue::ShownPopups();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown.front()->PopupName(), "LostInternetPopup");
}

TEST_F(JniRunnerTest, EachRunStartsOnAFreshNativeSide)
{
    prankcall::RunOptions options;
    options.dataDir = dataDir;
    options.bridge = prankcall::BridgeKind::Jni;
    ASSERT_EQ(app_test::RunScenario(options, "wait 0.5\n").status, prankcall::RunStatus::Passed);
    host::jni::JavaClass bridge("com.zelvo.sdk.AndroidBridge");
    // Set between the two runs on purpose: the second scenario expects no WaitConsentFlow trace,
    // so this answer must not reach it.
    bridge.CallStatic("setAnswer", "IsConsentFlowFinish", "false");
    const auto result = app_test::RunScenario(options, "wait 0.5\nexpect no trace WaitConsentFlow !\n");
    EXPECT_EQ(result.status, prankcall::RunStatus::Passed) << result.err;
}

} // namespace

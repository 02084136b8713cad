/*
 * Places the receiver component in a scene whose root object has its own bridge, and feeds deep
 * links to it at start and while running. The receiver hands each link to a second bridge of its
 * own, so a referral code stays there and never shows in the root's. The tests read both bridges,
 * the stored URL, the log and the Java calls to keep that split visible.
 */
#include "src/bridge/ZelvoSdkHelper.h"

#include "host/engine/Engine.h"
#include "src/bridge/AndroidBridge.h"
#include "src/bridge/TracingBridge.h"
#include "src/core/GameSingleton.h"
#include "tests/host/jni/TestJvm.h"
#include "tests/src/bridge/BridgeTestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

namespace {

using prankcall::AndroidBridge;
using prankcall::GameSingleton;
using prankcall::ZelvoSdkHelper;
using testing::Contains;

// The first scene with the phone's bridges: the root object's and the receiver's own.
class ZelvoSdkHelperJvmTest : public jni_test::JvmTest {
protected:
    void SetUp() override
    {
        JvmTest::SetUp();
        // Must be set before the component is added below, so that the root gets its bridge from
        // this setup.
        GameSingleton::SetServiceSetup(
            [](GameSingleton& root) { root.nativeBridge = prankcall::Traced(std::make_unique<AndroidBridge>()); });
        host::GameObject::Create("GameSingleton").AddComponent<GameSingleton>();
    }

    static ZelvoSdkHelper& PlaceReceiver()
    {
        return host::GameObject::Create("SdkReceiver").AddComponent<ZelvoSdkHelper>();
    }

    static std::string JavaCalls() { return Bridge().CallStatic<std::string>("calls"); }
};

TEST_F(ZelvoSdkHelperJvmTest, AColdStartFromAReferralLinkCachesTheCodeOnlyInTheReceiversBridge)
{
    // Set before the receiver is placed, which is what makes it a cold start: the link is handled
    // without any frame being run.
    host::Application::SetAbsoluteURL("app://open/referral/AB12");

    auto& receiver = PlaceReceiver();

    ASSERT_NE(receiver.NativeBridge(), nullptr);
    EXPECT_EQ(receiver.NativeBridge()->GetRefCodeCached(), "AB12");
    EXPECT_EQ(GameSingleton::Instance().NativeBridge()->GetRefCodeCached(), "");
    EXPECT_EQ(receiver.deeplinkURL, "app://open/referral/AB12");
    const auto log = bridge_test::LogTexts();
    EXPECT_THAT(log, Contains("Application Cold start from deeplink"));
    EXPECT_THAT(log, Contains("url: app://open/referral/AB12"));
    EXPECT_THAT(log, Contains("OndeepLinkActivated"));
    EXPECT_EQ(JavaCalls(), "") << "reading a deep link calls nothing native";

    // The same login call gives different Java calls on the two bridges: the root's holds no code,
    // the receiver's sends AB12.
    GameSingleton::Instance().NativeBridge()->OpenLoginScene();
    EXPECT_EQ(JavaCalls(), "OpenLoginScene()");
    Bridge().CallStatic("clearCalls");
    receiver.NativeBridge()->OpenLoginScene();
    EXPECT_EQ(JavaCalls(), "OpenLoginScene()\nSetRefCodeCached(AB12)");
}

TEST_F(ZelvoSdkHelperJvmTest, ALaterReferralLinkReplacesTheCodeAndOtherLinksKeepIt)
{
    auto& receiver = PlaceReceiver();
    EXPECT_EQ(receiver.deeplinkURL, "[none]");
    EXPECT_EQ(receiver.NativeBridge()->GetRefCodeCached(), "");

    host::Application::ActivateDeepLink("app://open/referral/AB12");
    host::Application::ActivateDeepLink("app://open/referral/CD34");
    // Replaces the stored URL but not the code, so the two end up from different links.
    host::Application::ActivateDeepLink("app://open/settings");

    EXPECT_EQ(receiver.NativeBridge()->GetRefCodeCached(), "CD34");
    EXPECT_EQ(receiver.deeplinkURL, "app://open/settings");
    EXPECT_EQ(GameSingleton::Instance().NativeBridge()->GetRefCodeCached(), "");
    // Three links, two of them referrals, so the line is expected twice.
    const auto log = bridge_test::LogTexts();
    EXPECT_EQ(std::count(log.begin(), log.end(), "OndeepLinkActivated"), 2) << "once per referral link";
}

} // namespace

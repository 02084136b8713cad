/*
 * Runs the app on a ScriptedBridge and checks what it answers, what it records and which callbacks
 * follow. The fixture and the bridge share one BridgeScript, so a test can fill it before the app
 * boots or change it while the app runs. Calls go in through Bridge(), and their answers come back
 * over the message hub and the broker, where Listen counts them. Listen needs a booted app, since
 * it takes the hub from the service registry.
 */
#include "tests/app/AppTestSupport.h"

#include "app/ScriptedBridge.h"
#include "host/engine/Engine.h"
#include "host/messaging/IMessageHub.h"
#include "host/messaging/MessageBroker.h"
#include "src/bridge/InterAdsCallback.h"
#include "src/bridge/VideoAdsCallback.h"
#include "src/core/CameraPermissionGrantedEvent.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"

#include <gmock/gmock.h>

namespace {

using prankcall::BridgeScript;
using prankcall::GameSingleton;
using testing::ElementsAre;

class ScriptedBridgeTest : public app_test::AppTest {
protected:
    void BootScripted()
    {
        // The bridge gets the shared script itself, not a copy made at boot, which is why a later
        // SetAnswer still reaches it.
        Boot([this] { return std::make_unique<prankcall::ScriptedBridge>(script); });
        host::Engine::RunFor(3);
    }

    prankcall::IZelvoBridge& Bridge() { return *GameSingleton::Instance().NativeBridge(); }

    // The answers the screens wait for, as they arrive on the hub and the broker.
    struct Arrivals {
        int interEnds = 0;
        int rewards = 0;
        int grants = 0;
    };
    // The caller keeps the tokens and subscriptions in its own locals. These go before the fixture
    // does, so the handlers don't outlive the counters they reach through this. Calling it after
    // the boot also leaves start-up answers out of the counts.
    void Listen(std::vector<host::SubscriptionToken>& tokens, std::vector<host::Subscription>& subscriptions)
    {
        auto hub = prankcall::ServiceLocator::Instance().Resolve<host::IMessageHub>();
        tokens.push_back(hub->Subscribe<prankcall::InterAdsCallback>(
            [this](const prankcall::InterAdsCallback&) { ++counted.interEnds; }));
        tokens.push_back(hub->Subscribe<prankcall::VideoAdsCallback>(
            [this](const prankcall::VideoAdsCallback&) { ++counted.rewards; }));
        subscriptions.push_back(host::MessageBroker::Default().Receive<prankcall::CameraPermissionGrantedEvent>(
            [this](const prankcall::CameraPermissionGrantedEvent&) { ++counted.grants; }));
    }

    std::shared_ptr<BridgeScript> script = std::make_shared<BridgeScript>();
    Arrivals counted;
};

TEST_F(ScriptedBridgeTest, UntilTheScriptSaysOtherwiseItAnswersAsTheDesktopStub)
{
    BootScripted();
    std::vector<host::SubscriptionToken> tokens;
    std::vector<host::Subscription> subscriptions;
    Listen(tokens, subscriptions);
    EXPECT_TRUE(Bridge().IsConsentFlowFinish());
    EXPECT_FALSE(Bridge().IsCameraPermissionGranted());
    EXPECT_EQ(Bridge().GetRemoteConfigIntValue("mrec_type"), 2);
    EXPECT_EQ(Bridge().GetRemoteConfigStringValue("list_caller_id_notification"), "1,3,4,9,15,19,23");
    Bridge().ShowInterAds(9999);
    Bridge().ShowVideoAds("unlock", 101);
    Bridge().RequestCameraPermission();
    // No frame runs between the three calls and these checks, so the answers must arrive before
    // the calls return.
    EXPECT_EQ(counted.interEnds, 1);
    EXPECT_EQ(counted.rewards, 1);
    EXPECT_EQ(counted.grants, 1);
}

TEST_F(ScriptedBridgeTest, ScriptedAnswersAreTakenOnePerCallAndTheLastOneStays)
{
    // The script is filled before the boot because the start-up already reads show_open_ads. The
    // comma list gives one answer per call: false, true, false, and the fourth call gets the last
    // false again.
    script->SetAnswer("IsOpenAppAdsAvailable", "false,true,false");
    script->SetAnswer("GetRectAdType", "3");
    script->SetAnswer("GetCurrentAccessToken", "a,b");
    script->SetRemote("show_open_ads", "false");
    script->SetRemote("time_reload_collap_ad", "4");
    script->SetRemote("enable_rewarded_list", "1,2");
    BootScripted();
    EXPECT_THAT((std::vector<bool> { Bridge().IsOpenAppAdsAvailable(), Bridge().IsOpenAppAdsAvailable(),
                    Bridge().IsOpenAppAdsAvailable(), Bridge().IsOpenAppAdsAvailable() }),
        ElementsAre(false, true, false, false));
    EXPECT_EQ(Bridge().GetRectAdType(), 3);
    EXPECT_EQ(Bridge().GetCurrentAccessToken(), "a,b") << "a text answer is one answer";
    EXPECT_FALSE(Bridge().GetRemoteConfigBoolValue("show_open_ads"));
    EXPECT_EQ(Bridge().GetRemoteConfigIntValue("time_reload_collap_ad"), 4);
    EXPECT_EQ(Bridge().GetRemoteConfigStringValue("enable_rewarded_list"), "1,2");
    // A key asked under another kind than the script's stays the stub's.
    EXPECT_EQ(Bridge().GetRemoteConfigIntValue("show_open_ads"), 1);
    // The start-up read the scripted value: no app-open ad was loaded.
    EXPECT_EQ(IndexOf(TraceLines(), "LoadOpenAppAds"), -1);
    EXPECT_GE(IndexOf(TraceLines(), "Dont show open ads"), 0);
}

TEST_F(ScriptedBridgeTest, WithPlaybackOffTheCallsAreRecordedButNothingAnswers)
{
    script->SetAnswer("playback", "off");
    BootScripted();
    std::vector<host::SubscriptionToken> tokens;
    std::vector<host::Subscription> subscriptions;
    Listen(tokens, subscriptions);
    Bridge().ShowInterAds(9999);
    Bridge().ShowVideoAds("unlock", 101);
    Bridge().RequestCameraPermission();
    // The extra frames give a late answer the chance to show up before the counts are expected to
    // be zero.
    host::Engine::StepFrames(2);
    EXPECT_EQ(counted.interEnds, 0);
    EXPECT_EQ(counted.rewards, 0);
    EXPECT_EQ(counted.grants, 0);
    const auto bridgeCalls = TraceLines("bridge");
    // Only the last three bridge lines are compared, as the start-up has recorded calls of its own
    // before them.
    EXPECT_THAT(std::vector<std::string>(bridgeCalls.end() - 3, bridgeCalls.end()),
        ElementsAre(
            "bridge ShowInterAds(9999)", "bridge ShowVideoAds(unlock, 101)", "bridge RequestCameraPermission()"));

    // Playback is looked up at the time of the call, so turning it on needs no new boot. The trace
    // then holds two ShowInterAds(9999) lines, one from each mode, but only the second call was
    // answered.
    script->SetAnswer("playback", "on");
    Bridge().ShowInterAds(9999);
    EXPECT_EQ(counted.interEnds, 1);
    const auto after = TraceLines("bridge");
    EXPECT_EQ(std::count(after.begin(), after.end(), "bridge ShowInterAds(9999)"), 2) << "each call recorded once";
}

} // namespace

#include "tests/app/AppTestSupport.h"

#include "app/BridgeChoice.h"
#include "app/BridgeScript.h"
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/Log.h"
#include "host/ui/BackKey.h"
#include "host/ui/Button.h"
#include "host/ui/UIPopup.h"
#include "host/ui/UIView.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "src/screens/call/GunViewController.h"
#include "src/screens/chat/MessageViewController.h"
#include "src/screens/random_popup/MessageNotificationView.h"
#include "src/screens/random_popup/RandomCallAndMessagePopup.h"
#include "src/screens/random_popup/VideoCallNotificationView.h"
#include "src/ui/SimpleViewController.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>

namespace {

using host::Engine;
using prankcall::GameSingleton;
using prankcall::SoundConfig;
using prankcall::SoundType;

constexpr double kFrame = 1.0 / 60;

// The whole app on the scripted bridge, as the runner boots it: the random
// popup comes up over the home screen or the list that armed the timer, and
// its accept is served by that screen.
class RandomNotificationRoadTest : public app_test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        script = std::make_shared<prankcall::BridgeScript>();
    }

    void Launch()
    {
        Boot(prankcall::MakeBridgeFactory(prankcall::BridgeKind::Scripted, script));
        ASSERT_TRUE(Engine::RunUntil([] { return Visible("SelectModeView"); }, 600));
    }

    static prankcall::SimpleViewController& Registry()
    {
        return *prankcall::ServiceLocator::Instance().Resolve<prankcall::SimpleViewController>();
    }

    static host::UIView* View(const std::string& id) { return Registry().GetView(id); }
    static bool Visible(const std::string& id) { return View(id) != nullptr && View(id)->IsVisible(); }
    static bool Shown(const std::string& id) { return View(id) != nullptr && !View(id)->IsHidden(); }

    template<class T> static T& Controller(const std::string& id)
    {
        return *View(id)->GetGameObject().GetComponent<T>();
    }

    static host::UIPopup* Popup() { return Registry().RandomMessagePopup().Get(); }

    // Runs until the random popup has finished showing; the app time then.
    static double WaitForPopup(double seconds)
    {
        EXPECT_TRUE(Engine::RunUntil(
            [] { return Popup() != nullptr && Popup()->IsVisible(); }, static_cast<int>(seconds * 60) + 60));
        return Engine::Time();
    }

    // The character the popup shows, then a tap on its accept button.
    static SoundConfig Accept()
    {
        auto& popup = *Popup()->GetGameObject().GetComponent<prankcall::RandomCallAndMessagePopup>();
        host::Button* accept = nullptr;
        SoundConfig shown;
        if (auto* call = dynamic_cast<prankcall::VideoCallNotificationView*>(popup.ShownView())) {
            shown = call->ShownConfig();
            accept = call->acceptButton.Get();
        } else if (auto* chat = dynamic_cast<prankcall::MessageNotificationView*>(popup.ShownView())) {
            shown = chat->ShownConfig();
            accept = chat->acceptButton.Get();
        }
        EXPECT_NE(accept, nullptr);
        Tap(accept);
        return shown;
    }

    static void Tap(host::Selectable* control)
    {
        const host::Ref<host::Selectable> target(control);
        Engine::PostToNextFrame([target] {
            if (host::Selectable* live = target.Get()) {
                EXPECT_TRUE(live->Tap());
            }
        });
        Engine::Step();
    }

    static void TapOn(const std::string& viewId, const std::string& child)
    {
        host::GameObject* object = View(viewId)->GetGameObject().FindDeep(child);
        ASSERT_NE(object, nullptr) << viewId << "/" << child;
        Tap(object->GetComponent<host::Selectable>());
    }

    // From the home screen to the list of that kind, fully shown.
    static void OpenList(const std::string& button)
    {
        TapOn("SelectModeView", button);
        ASSERT_TRUE(Engine::RunUntil([] { return Visible("SelectGunView"); }, 120));
    }

    std::size_t TraceCount(std::string_view text) const
    {
        std::size_t count = 0;
        for (const auto& line : TraceLines()) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<prankcall::BridgeScript> script;
};

// Accepted over the home screen, a chat opens one second later with the
// character of the popup; the pick took no unlock test and no interstitial.
TEST_F(RandomNotificationRoadTest, AChatAcceptedOnTheHomeScreenOpensTheChatOneSecondLater)
{
    script->SetRemote("timer_recome_messenger_notification", "3");
    script->SetRemote("timer_recome_caller_notification", "0");
    Launch();
    WaitForPopup(4);
    ASSERT_EQ(Popup()->GetGameObject().GetComponent<prankcall::RandomCallAndMessagePopup>()->IndexOfActiveView(), 0);
    const SoundConfig pick = Accept();
    const double accepted = Engine::Time();
    EXPECT_EQ(pick.type, SoundType::FAKEMESSAGE);
    EXPECT_TRUE(host::Log::Contains("Show Message"));
    EXPECT_TRUE(GameSingleton::Instance().IsOpenFromNotification);
    Engine::RunFor(1.0 - 2 * kFrame);
    EXPECT_FALSE(Shown("MessageView")) << "the chat waits a second";
    ASSERT_TRUE(Engine::RunUntil([] { return Shown("MessageView"); }, 10));
    EXPECT_NEAR(Engine::Time() - accepted, 1.0, 2 * kFrame);
    EXPECT_TRUE(View("SelectModeView")->IsHidden());
    EXPECT_EQ(Controller<prankcall::MessageViewController>("MessageView").CurrentConfig(), pick);
    EXPECT_FALSE(GameSingleton::Instance().IsOpenFromNotification) << "the chat clears the mark";
    Engine::RunFor(10);
    EXPECT_EQ(Popup(), nullptr) << "no popup over the chat";
}

// Accepted over the home screen, a call asks for the camera, and the grant
// opens the in-call screen with that character without the ringing screen.
TEST_F(RandomNotificationRoadTest, ACallAcceptedOnTheHomeScreenGoesThroughTheCameraToTheCall)
{
    Launch();
    const double home = Engine::Time();
    WaitForPopup(6);
    EXPECT_NEAR(Engine::Time() - home, 5.0, 0.5) << "the desktop's call comes 5 s after the home screen shows";
    const SoundConfig pick = Accept();
    EXPECT_EQ(pick.type, SoundType::FAKECALLVIDEO);
    EXPECT_TRUE(host::Log::Contains("Accept Call"));
    EXPECT_EQ(TraceCount("RequestCameraPermission()"), 1U);
    EXPECT_TRUE(host::Log::Contains("CameraPermissionGrantedEvent"));
    ASSERT_TRUE(Engine::RunUntil([] { return Visible("GunView"); }, 300));
    EXPECT_EQ(Controller<prankcall::GunViewController>("GunView").CurrentSoundConfig(), pick);
    EXPECT_EQ(TraceCount("screen InComingView show"), 0U);
    EXPECT_TRUE(View("SelectModeView")->IsHidden());
    EXPECT_FALSE(GameSingleton::Instance().IsOpenFromNotification);
}

// On the video-call list the popup's call opens the in-call screen directly,
// asking for the camera only when it is not granted yet.
TEST_F(RandomNotificationRoadTest, ACallAcceptedOnTheListOpensTheCallWithOrWithoutThePermission)
{
    for (const bool granted : { true, false }) {
        SCOPED_TRACE(granted);
        StartAfresh();
        script = std::make_shared<prankcall::BridgeScript>();
        script->SetAnswer("IsCameraPermissionGranted", granted ? "true" : "false");
        Launch();
        OpenList("fakeCallVideoButton");
        WaitForPopup(6);
        const SoundConfig pick = Accept();
        ASSERT_TRUE(Engine::RunUntil([] { return Visible("GunView"); }, 300));
        EXPECT_EQ(Controller<prankcall::GunViewController>("GunView").CurrentSoundConfig(), pick);
        EXPECT_EQ(TraceCount("RequestCameraPermission()"), granted ? 0U : 1U);
        EXPECT_EQ(TraceCount("screen InComingView show"), 0U);
        EXPECT_TRUE(View("SelectGunView")->IsHidden());
        // Only the flow that found the permission granted goes on to this line.
        EXPECT_EQ(host::Log::Contains("Accept Call IsOpenFromNotification"), granted);
    }
}

// On the chat list the chat opens a second after the accept; back on the
// list the timer arms again and the next popup comes.
TEST_F(RandomNotificationRoadTest, AChatAcceptedOnTheListOpensTheChatAndTheListArmsAgain)
{
    script->SetRemote("timer_recome_messenger_notification", "3");
    script->SetRemote("timer_recome_caller_notification", "0");
    Launch();
    OpenList("fakeMessageButton");
    WaitForPopup(4);
    const SoundConfig pick = Accept();
    const double accepted = Engine::Time();
    ASSERT_TRUE(Engine::RunUntil([] { return Shown("MessageView"); }, 120));
    EXPECT_NEAR(Engine::Time() - accepted, 1.0, 2 * kFrame);
    EXPECT_EQ(Controller<prankcall::MessageViewController>("MessageView").CurrentConfig(), pick);
    Engine::RunFor(8);
    EXPECT_EQ(Popup(), nullptr) << "disarmed by the accept, cancelled by the chat";

    ASSERT_TRUE(Engine::RunUntil([] { return Visible("MessageView"); }, 120));
    Engine::PostToNextFrame([] { host::BackKey::Press(); });
    Engine::Step();
    ASSERT_TRUE(Engine::RunUntil([] { return Visible("SelectGunView"); }, 120));
    const double back = Engine::Time();
    WaitForPopup(4);
    EXPECT_NEAR(Engine::Time() - back, 3.0 + 0.3, 0.5);
}

} // namespace

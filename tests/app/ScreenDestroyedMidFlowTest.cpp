#include "tests/app/AppTestSupport.h"

#include "app/BridgeChoice.h"
#include "app/BridgeScript.h"
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Selectable.h"
#include "host/ui/UIPopup.h"
#include "host/ui/UIView.h"
#include "src/core/ServiceLocator.h"
#include "src/screens/call/InComingController.h"
#include "src/screens/random_popup/MessageNotificationView.h"
#include "src/screens/random_popup/RandomCallAndMessagePopup.h"
#include "src/screens/random_popup/VideoCallNotificationView.h"
#include "src/ui/SimpleViewController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using host::Engine;

constexpr const char* POPUP = "RandomNotification";

// The whole app on the scripted bridge. Each case drives one screen (or the
// random popup) into a wait of one of its flows, destroys the screen's
// object there and runs on past every wait: the flow must end without
// touching the screen (ASan reports any touch) and write nothing of the
// screen to the trace after the destroy.
class ScreenDestroyedMidFlowTest : public app_test::AppTest {
public:
    // The steps the table's cases are made of.
    static prankcall::SimpleViewController& Registry()
    {
        return *prankcall::ServiceLocator::Instance().Resolve<prankcall::SimpleViewController>();
    }
    static host::UIView* View(const std::string& id) { return Registry().GetView(id); }
    static bool Visible(const std::string& id) { return View(id) != nullptr && View(id)->IsVisible(); }
    static host::UIPopup* Popup() { return Registry().RandomMessagePopup().Get(); }

    // A tap inside a frame, as the runner taps; `then` runs in that frame
    // right after it.
    static void Tap(host::Selectable* control, const std::function<void()>& then = {})
    {
        ASSERT_NE(control, nullptr);
        const host::Ref<host::Selectable> target(control);
        Engine::PostToNextFrame([target, then] {
            if (host::Selectable* live = target.Get()) {
                EXPECT_TRUE(live->Tap());
            }
            if (then) {
                then();
            }
        });
        Engine::Step();
    }

    // The first active control of that name under the path's last object.
    static host::Selectable* Control(const std::string& viewId, const std::vector<std::string>& path)
    {
        host::GameObject* object = &View(viewId)->GetGameObject();
        for (const std::string& name : path) {
            object = object != nullptr ? FindActive(*object, name) : nullptr;
        }
        return object != nullptr ? object->GetComponent<host::Selectable>() : nullptr;
    }

    static host::GameObject* FindActive(host::GameObject& parent, const std::string& name)
    {
        for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
            host::GameObject& child = parent.Child(i);
            if (!child.ActiveInHierarchy()) {
                continue;
            }
            if (child.Name() == name) {
                return &child;
            }
            if (host::GameObject* found = FindActive(child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    static void OpenList(const std::string& button)
    {
        Tap(Control("SelectModeView", { button }));
        ASSERT_TRUE(Engine::RunUntil([] { return Visible("SelectGunView"); }, 120));
    }

    // A tile of the shown list, by its row's name and its place in the row.
    static void TapTile(int index, const std::function<void()>& then = {})
    {
        const int first = index / 3 * 3;
        const std::string row = "Cell " + std::to_string(first) + " to " + std::to_string(first + 2);
        host::GameObject* cell = FindActive(View("SelectGunView")->GetGameObject(), row);
        ASSERT_NE(cell, nullptr) << row;
        std::vector<host::Selectable*> taps;
        CollectActive(*cell, "openInComingViewButton", taps);
        ASSERT_GT(taps.size(), static_cast<std::size_t>(index - first));
        Tap(taps[static_cast<std::size_t>(index - first)], then);
    }

    static void CollectActive(host::GameObject& parent, const std::string& name, std::vector<host::Selectable*>& found)
    {
        for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
            host::GameObject& child = parent.Child(i);
            if (!child.ActiveInHierarchy()) {
                continue;
            }
            if (child.Name() == name) {
                found.push_back(child.GetComponent<host::Selectable>());
            }
            CollectActive(child, name, found);
        }
    }

    // The random popup up over the current screen, accepted.
    static void AcceptPopup(const std::function<void()>& then = {})
    {
        WaitForPopup();
        auto& popup = *Popup()->GetGameObject().GetComponent<prankcall::RandomCallAndMessagePopup>();
        if (auto* call = dynamic_cast<prankcall::VideoCallNotificationView*>(popup.ShownView())) {
            Tap(call->acceptButton.Get(), then);
        } else if (auto* chat = dynamic_cast<prankcall::MessageNotificationView*>(popup.ShownView())) {
            Tap(chat->acceptButton.Get(), then);
        } else {
            FAIL() << "the popup shows no layout";
        }
    }

    static prankcall::InComingController& InComing()
    {
        return *View("InComingView")->GetGameObject().GetComponent<prankcall::InComingController>();
    }

    static void WaitForPopup()
    {
        ASSERT_TRUE(Engine::RunUntil([] { return Popup() != nullptr && Popup()->IsVisible(); }, 600));
    }

    // The screen's object, or the random popup's; none once it is destroyed.
    static host::GameObject* Target(const std::string& screen)
    {
        if (screen == POPUP) {
            return Popup() != nullptr ? &Popup()->GetGameObject() : nullptr;
        }
        return View(screen) != nullptr ? &View(screen)->GetGameObject() : nullptr;
    }

    static void OpenChat()
    {
        OpenList("fakeMessageButton");
        TapTile(2);
        ASSERT_TRUE(Engine::RunUntil([] { return Visible("MessageView"); }, 120));
    }

    static void TapReplyOption() { Tap(Control("MessageView", { "scrollerChatList", "openGunViewButton" })); }

protected:
    void Launch(const std::vector<std::pair<std::string, std::string>>& remotes)
    {
        script->SetRemote("timer_recome_caller_notification", "0");
        script->SetRemote("timer_recome_messenger_notification", "0");
        for (const auto& [key, value] : remotes) {
            script->SetRemote(key, value);
        }
        Boot(prankcall::MakeBridgeFactory(prankcall::BridgeKind::Scripted, script));
        ASSERT_TRUE(Engine::RunUntil([] { return Visible("SelectModeView"); }, 600));
    }

    std::shared_ptr<prankcall::BridgeScript> script = std::make_shared<prankcall::BridgeScript>();
};

// `toTheWait` drives the app from the home screen into the wait and calls
// `point` there, inside a frame or between frames.
using Point = std::function<void()>;

struct Case {
    std::string name;
    // The view id of the screen destroyed at the point, or the random popup's name.
    std::string screen;
    std::vector<std::pair<std::string, std::string>> remotes;
    std::function<void(const Point& point)> toTheWait;
    // What the flow writes after the point while its screen lives.
    std::vector<std::string> outcome;
};

std::vector<Case> Cases()
{
    using Self = ScreenDestroyedMidFlowTest;
    const std::vector<std::string> ring { "screen InComingView show", "popup MiniLoadingPopup hid" };
    const std::vector<std::string> call { "screen GunView show", "popup MiniLoadingPopup hid" };
    const std::vector<std::string> chat { "screen MessageView show" };
    const std::vector<std::string> reply { "sound track Sounds/GetMessage", "bridge Vibrate(100)",
        "bridge ActiveFlashLight()" };
    const std::pair<std::string, std::string> callerSoon { "timer_recome_caller_notification", "1" };
    const std::pair<std::string, std::string> chatSoon { "timer_recome_messenger_notification", "1" };
    const auto inTheSetUp = [] { return Self::InComing().VideoClipCached() == nullptr; };
    const auto setUpDone = [] { return Self::InComing().VideoClipCached() != nullptr; };
    return {
        { "home, a chat from the popup, in its second with the pick lock held", "SelectModeView", { chatSoon },
            [](const Point& point) {
                Self::AcceptPopup();
                Engine::RunFor(0.5);
                point();
            },
            chat },
        { "home, a call from the popup, while its clip loads", "SelectModeView", { callerSoon },
            [](const Point& point) { Self::AcceptPopup(point); }, call },
        { "home, a call from the popup, in its 0.59 s", "SelectModeView", { callerSoon },
            [](const Point& point) {
                Self::AcceptPopup();
                Engine::RunFor(0.3);
                point();
            },
            call },
        { "video list, the incoming-call set-up with the pick lock held", "SelectGunView", {},
            [inTheSetUp](const Point& point) {
                Self::OpenList("fakeCallVideoButton");
                Self::TapTile(0, [&point, inTheSetUp] {
                    EXPECT_TRUE(inTheSetUp());
                    point();
                });
            },
            ring },
        { "video list, the 0.5 s after the set-up", "SelectGunView", {},
            [setUpDone](const Point& point) {
                Self::OpenList("fakeCallVideoButton");
                Self::TapTile(0);
                Engine::RunFor(0.25);
                EXPECT_TRUE(setUpDone());
                point();
            },
            ring },
        { "video list, a call from the popup, while its clip loads", "SelectGunView", { callerSoon },
            [](const Point& point) {
                Self::OpenList("fakeCallVideoButton");
                Self::AcceptPopup(point);
            },
            call },
        { "video list, a call from the popup, in its 0.59 s", "SelectGunView", { callerSoon },
            [](const Point& point) {
                Self::OpenList("fakeCallVideoButton");
                Self::AcceptPopup();
                Engine::RunFor(0.3);
                point();
            },
            call },
        { "chat list, the pick lock after the chat opened", "SelectGunView", {},
            [](const Point& point) {
                Self::OpenList("fakeMessageButton");
                Self::TapTile(2, point);
            },
            {} },
        { "chat list, a chat from the popup, in its second", "SelectGunView", { chatSoon },
            [](const Point& point) {
                Self::OpenList("fakeMessageButton");
                Self::AcceptPopup();
                Engine::RunFor(0.5);
                point();
            },
            chat },
        { "chat, the reply's wait before the typing dots", "MessageView", {},
            [](const Point& point) {
                Self::OpenChat();
                Self::TapReplyOption();
                Engine::RunFor(0.3);
                point();
            },
            reply },
        { "chat, the reply's wait with the typing dots up", "MessageView", {},
            [](const Point& point) {
                Self::OpenChat();
                Self::TapReplyOption();
                Engine::RunFor(1.5);
                point();
            },
            reply },
        { "random popup, between its pulses", POPUP, { callerSoon },
            [](const Point& point) {
                Self::WaitForPopup();
                Engine::RunFor(1.5);
                point();
            },
            { "haptic" } },
        { "random popup, before its auto-hide", POPUP, { callerSoon, { "timer_close_caller_notification", "3" } },
            [](const Point& point) {
                Self::WaitForPopup();
                Engine::RunFor(1.5);
                point();
            },
            { "popup RandomNotification hid" } },
    };
}

// Each case runs twice on a fresh process: once with its screen left alive,
// which shows that the outcome follows the point, and once with the screen
// destroyed there.
TEST_F(ScreenDestroyedMidFlowTest, AFlowWhoseScreenIsDestroyedAtAnyWaitEndsWithoutTouchingIt)
{
    for (const Case& c : Cases()) {
        for (const bool destroy : { false, true }) {
            SCOPED_TRACE(c.name + (destroy ? ", destroyed" : ", alive"));
            StartAfresh();
            script = std::make_shared<prankcall::BridgeScript>();
            Launch(c.remotes);
            std::optional<std::size_t> from;
            // Inside a frame: the destroy is done at its end, where the lines
            // to look at start.
            const Point point = [&] {
                if (destroy) {
                    host::GameObject* target = Target(c.screen);
                    ASSERT_NE(target, nullptr);
                    Engine::Destroy(*target);
                }
                Engine::PostToNextFrame([&] { from = recorder.Count(); });
            };
            c.toTheWait([&point] {
                if (Engine::InFrame()) {
                    point();
                } else {
                    Engine::PostToNextFrame(point);
                    Engine::Step();
                }
            });
            Engine::Step();
            ASSERT_TRUE(from.has_value()) << "the case never reached its point";
            Engine::RunFor(6);
            const std::vector<host::TraceEntry> after = recorder.EntriesFrom(*from);
            for (const std::string& text : c.outcome) {
                EXPECT_EQ(app_test::TraceHas(after, text), !destroy) << text;
            }
            if (destroy) {
                EXPECT_FALSE(app_test::TraceHas(after, c.screen)) << "a line naming the destroyed screen";
                EXPECT_EQ(Target(c.screen), nullptr);
            }
        }
    }
}

} // namespace

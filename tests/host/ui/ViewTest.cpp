/*
 * Drives a UIView through engine frames and checks its state, progress, events and trace lines,
 * and whether its object is active. A typical test gets a hidden view from MakeStartedView,
 * attaches an EventLog, asks for a show or hide, then steps the engine, so at 60 frames per second
 * a frame count stands in for elapsed time. The step taken before the request matters: it runs
 * Start and deactivates a hidden view, and a show asked before it is deferred. Small components
 * defined between the tests probe extra ticks and the order of Start calls.
 */
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/Trace.h"
#include "host/ui/UIView.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using host::Engine;
using host::GameObject;
using host::UIView;
using testing::ElementsAre;
using testing::IsEmpty;

// Records the four events of a view, with the state each one saw.
struct EventLog {
    // Entries pair the event with the state, such as "showStarted:Showing", in the order the
    // listeners ran.
    std::vector<std::string> events;
    std::vector<host::Subscription> subscriptions;

    // The listeners keep the addresses of this log and of the view, so neither may move or go away
    // while an event can still reach them.
    void Watch(UIView& view)
    {
        auto record = [this, &view](const char* name) {
            // The state is read when the event fires, not when it is subscribed, so
            // "hideStarted:Hiding" shows that the view had changed state before it raised the
            // event.
            return [this, &view, name] { events.push_back(std::string(name) + ":" + ToString(view.State())); };
        };
        subscriptions.push_back(view.onShowStarted.Subscribe(record("showStarted")));
        subscriptions.push_back(view.onShowFinished.Subscribe(record("showFinished")));
        subscriptions.push_back(view.onHideStarted.Subscribe(record("hideStarted")));
        subscriptions.push_back(view.onHideFinished.Subscribe(record("hideFinished")));
    }
};

class ViewTest : public testing_support::HostTest {
protected:
    // A started, hidden view with 0.25 s animations at 60 frames per second.
    UIView& MakeStartedView(const std::string& name = "Screen")
    {
        // At this rate a 0.25 s animation takes 15 frames, the number that the step counts in the
        // tests are built around.
        host::Application::SetTargetFrameRate(60);
        auto& object = GameObject::Create(name);
        auto& view = object.AddComponent<UIView>();
        Engine::Step(); // Start, then the first step deactivates the hidden view
        return view;
    }

    // Filters the engine's trace by kind and keeps its order, so the result can be compared with
    // ElementsAre.
    static std::vector<std::string> TraceOf(const std::string& kind)
    {
        std::vector<std::string> texts;
        for (const auto& entry : host::Trace::Entries()) {
            if (entry.kind == kind) {
                texts.push_back(entry.text);
            }
        }
        return texts;
    }
};

// A view with one delayed step of its own, due at a set moment.
class DelayedStepView : public UIView {
public:
    // NoTick stands for no step pending; Schedule replaces it and ExtraTick puts it back.
    double stepAt = host::detail::NoTick;
    std::vector<int64_t> stepFrames;

    // Stores the moment before asking for a tick, so NextExtraTick already answers with the new
    // value when the view looks for its next tick.
    void Schedule(double at)
    {
        stepAt = at;
        RequestTick();
    }

protected:
    double NextExtraTick() const override { return stepAt; }
    void ExtraTick() override
    {
        // A call before the moment is due does nothing. Clearing stepAt makes the step run once
        // per Schedule, which the recorded frame numbers then prove.
        if (host::detail::IsTickDue(Engine::Time(), stepAt)) {
            stepAt = host::detail::NoTick;
            stepFrames.push_back(Engine::FrameCount());
        }
    }
};

TEST_F(ViewTest, AVisibleViewWaitingForALaterStepRunsItInTheFrameItIsDue)
{
    host::Application::SetTargetFrameRate(60);
    auto& view = GameObject::Create("Screen").AddComponent<DelayedStepView>();
    Engine::Step();
    view.ShowInstant();
    ASSERT_TRUE(view.IsVisible());
    // Due 30 frames on, and once more at a moment asked for meanwhile.
    const int64_t start = Engine::FrameCount();
    // 0.5 s at 60 frames per second is 30 frames: the check after 10 finds nothing, and the one
    // after 20 more finds the step at start + 30.
    view.Schedule(Engine::Time() + 0.5);
    Engine::StepFrames(10);
    EXPECT_THAT(view.stepFrames, IsEmpty());
    Engine::StepFrames(20);
    EXPECT_THAT(view.stepFrames, ElementsAre(start + 30));
    // One frame ahead, so the step belongs to start + 31. Running three frames also shows that it
    // is neither late nor repeated.
    view.Schedule(Engine::Time() + 1.0 / 60);
    Engine::StepFrames(3);
    EXPECT_THAT(view.stepFrames, ElementsAre(start + 30, start + 31));
    EXPECT_TRUE(view.IsVisible());
}

TEST_F(ViewTest, AnimatedShowAndHideRunThroughTheFourStatesWithTheirEvents)
{
    auto& view = MakeStartedView();
    EventLog log;
    log.Watch(view);
    ASSERT_TRUE(view.IsHidden());
    EXPECT_FALSE(view.GetGameObject().ActiveSelf());

    view.Show();
    EXPECT_THAT(log.events, ElementsAre("showStarted:Showing"));
    // The object has to be active from the request on, before a single frame of the animation has
    // run.
    EXPECT_TRUE(view.GetGameObject().ActiveSelf());

    Engine::StepFrames(14); // 14/60 s < 0.25 s
    EXPECT_TRUE(view.IsShowing());
    // Progress is elapsed time over duration: (14/60) / 0.25 = 14/15, just short of the end. The
    // next frame reaches 15/60 = 0.25 s and finishes the show.
    EXPECT_NEAR(view.Progress(), 14.0 / 15.0, 1e-6);
    Engine::Step();
    EXPECT_TRUE(view.IsVisible());
    EXPECT_THAT(log.events, ElementsAre("showStarted:Showing", "showFinished:Visible"));

    view.Hide();
    EXPECT_TRUE(view.IsHiding());
    Engine::StepFrames(14);
    EXPECT_TRUE(view.IsHiding());
    // The object stays active for the whole hide and goes inactive only together with the change
    // to Hidden.
    EXPECT_TRUE(view.GetGameObject().ActiveSelf());
    Engine::Step();
    EXPECT_TRUE(view.IsHidden());
    EXPECT_FALSE(view.GetGameObject().ActiveSelf());
    EXPECT_THAT(log.events,
        ElementsAre("showStarted:Showing", "showFinished:Visible", "hideStarted:Hiding", "hideFinished:Hidden"));
    // The trace has three lines against four events: the start of a hide leaves none.
    EXPECT_THAT(TraceOf("screen"), ElementsAre("Screen show", "Screen visible", "Screen hidden"));
}

TEST_F(ViewTest, InstantHideRaisesBothHideEventsAtOnceFromEveryState)
{
    struct Case {
        const char* name;
        int framesAfterShow; // -1: hide while hiding
    };
    // With 15 frames per animation, 3 frames leave the show under way and 20 complete it; the last
    // case completes the show and then runs 3 frames of the hide.
    for (const Case& c : { Case { "showing", 3 }, Case { "visible", 20 }, Case { "hiding", -1 } }) {
        SCOPED_TRACE(c.name);
        // The three cases share one test body, so the process state is reset here to give each its
        // own engine and view.
        host::ProcessState::ResetAll();
        auto& view = MakeStartedView();
        view.Show();
        Engine::StepFrames(c.framesAfterShow < 0 ? 20 : c.framesAfterShow);
        if (c.framesAfterShow < 0) {
            view.Hide();
            Engine::StepFrames(3);
        }
        // Attached only now, so the events of the show, and in the last case the start of the
        // hide, are not in the log.
        EventLog log;
        log.Watch(view);
        view.HideInstant();
        if (c.framesAfterShow < 0) {
            // The hide had already started: only its end is left.
            EXPECT_THAT(log.events, ElementsAre("hideFinished:Hidden"));
        } else {
            EXPECT_THAT(log.events, ElementsAre("hideStarted:Hiding", "hideFinished:Hidden"));
        }
        EXPECT_TRUE(view.IsHidden());
        EXPECT_FALSE(view.GetGameObject().ActiveSelf());
        // Longer than a full animation, so one that was still running after the instant hide would
        // have raised its event by now.
        Engine::StepFrames(20);
        EXPECT_EQ(log.events.size(), c.framesAfterShow < 0 ? 1U : 2U) << "no late events";
    }
}

TEST_F(ViewTest, RepeatedRequestsAreIgnoredAndHiddenViewsRaiseNothing)
{
    auto& view = MakeStartedView();
    EventLog log;
    log.Watch(view);
    // The view is already hidden, so both forms of the request are dropped without an event.
    view.Hide();
    view.HideInstant();
    EXPECT_THAT(log.events, IsEmpty());

    view.Show();
    Engine::StepFrames(5);
    view.Show(); // already showing: the animation is not restarted
    // 5 + 10 = 15 frames complete the first show. Had the second request restarted it, the view
    // would be only 10/15 of the way.
    Engine::StepFrames(10);
    EXPECT_TRUE(view.IsVisible());
    view.ShowInstant();
    EXPECT_THAT(log.events, ElementsAre("showStarted:Showing", "showFinished:Visible"));
}

TEST_F(ViewTest, InstantShowRaisesBothShowEvents)
{
    auto& view = MakeStartedView();
    EventLog log;
    log.Watch(view);
    // No engine step follows: both events and the final state must be there when the call returns.
    view.ShowInstant();
    EXPECT_TRUE(view.IsVisible());
    EXPECT_THAT(log.events, ElementsAre("showStarted:Showing", "showFinished:Visible"));
}

TEST_F(ViewTest, ShowDuringHideTurnsRoundFromWhereTheAnimationIs)
{
    auto& view = MakeStartedView();
    view.ShowInstant();
    view.Hide();
    Engine::StepFrames(6); // 40 % of the way out
    // 6 of 15 frames is 0.4 of the hide, and progress runs down from 1, so 1 - 0.4 = 0.6 remains.
    EXPECT_NEAR(view.Progress(), 0.6, 1e-6);
    EventLog log;
    log.Watch(view);
    // Turning round counts as a new show, so showStarted is raised although the hide never
    // finished.
    view.Show();
    EXPECT_THAT(log.events, ElementsAre("showStarted:Showing"));
    Engine::StepFrames(5); // 40 % of a show is 6 frames
    EXPECT_TRUE(view.IsShowing());
    // The sixth frame closes the gap: 0.6 + 6/15 = 1. A show begun from zero would have needed 15
    // frames.
    Engine::Step();
    EXPECT_TRUE(view.IsVisible());
    EXPECT_THAT(log.events, ElementsAre("showStarted:Showing", "showFinished:Visible"));
}

TEST_F(ViewTest, ListenersMayChangeCourseInsideAnEvent)
{
    auto& view = MakeStartedView();
    EventLog log;
    log.Watch(view);
    // Subscribed after the log, so the log notes showFinished before this listener starts the
    // nested hide. In the other order the hide events would come first in the list.
    auto hideAtOnce = view.onShowFinished.Subscribe([&view] { view.HideInstant(); });
    view.ShowInstant();
    EXPECT_THAT(log.events,
        ElementsAre("showStarted:Showing", "showFinished:Visible", "hideStarted:Hiding", "hideFinished:Hidden"));
    EXPECT_TRUE(view.IsHidden());
    EXPECT_FALSE(view.GetGameObject().ActiveSelf());
}

TEST_F(ViewTest, ZeroDurationShowsAndHidesAtOnce)
{
    auto& view = MakeStartedView();
    // With no duration the request completes inside the call, which is why no engine step stands
    // between the requests and the checks.
    view.showDuration = 0;
    view.hideDuration = 0;
    view.Show();
    EXPECT_TRUE(view.IsVisible());
    view.Hide();
    EXPECT_TRUE(view.IsHidden());
}

// A component that wires the view in its Start, as screen controllers do.
class WiredInStart : public host::Component {
public:
    std::vector<std::string> seen;

protected:
    // The view must sit on the same object, as the result of GetComponent is used without a check.
    // Subscribing here means that a showStarted raised before this Start would be missed, which
    // the tests below rely on.
    void Start() override
    {
        auto* view = GetGameObject().GetComponent<UIView>();
        _subscription = view->onShowStarted.Subscribe([this] { seen.push_back("showStarted"); });
    }

private:
    host::Subscription _subscription;
};

// Tells whether the engine reached Start on an object below the view.
class StartProbe : public host::Component {
public:
    bool started = false;

protected:
    void Start() override { started = true; }
};

TEST_F(ViewTest, AShowAskedBeforeTheViewStartedBeginsAfterEveryStartOfItsFirstFrame)
{
    auto& object = GameObject::Create("Fresh");
    auto& view = object.AddComponent<UIView>();
    auto& wired = object.AddComponent<WiredInStart>();
    // Asked before any step, so only the state changes now. The event waits until the first step
    // has run the Starts, otherwise the listener wired there would not hear it.
    view.Show();
    EXPECT_TRUE(view.IsShowing()) << "reads as showing from the request on";
    EXPECT_TRUE(wired.seen.empty());

    Engine::Step();
    EXPECT_THAT(wired.seen, ElementsAre("showStarted"));
    // Twice the length of the animation, so the deferred show has time to finish.
    Engine::RunFor(0.5);
    EXPECT_TRUE(view.IsVisible());
}

TEST_F(ViewTest, AHiddenViewRunsTheStartsOfItsTreeBeforeItsObjectGoesInactive)
{
    auto& object = GameObject::Create("Screen");
    auto& view = object.AddComponent<UIView>();
    auto& wired = object.AddComponent<WiredInStart>();
    auto& child = GameObject::Create("Button", &object);
    auto& childProbe = child.AddComponent<StartProbe>();
    EXPECT_TRUE(object.ActiveSelf());
    Engine::Step();
    // One step does both things in order: it runs the Starts, the child's included, and then
    // deactivates the object. Deactivated first, the child would have missed its Start.
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_TRUE(childProbe.started);

    view.Show(); // started: the show begins at once and the Start-wired listener hears it
    EXPECT_THAT(wired.seen, ElementsAre("showStarted"));
}

TEST_F(ViewTest, AViewThatStartsVisibleStaysUpWithoutEvents)
{
    // Created inactive so that startVisible can be set before activation lets the view start.
    auto& object = GameObject::CreateInactive("Loading");
    auto& view = object.AddComponent<UIView>();
    view.startVisible = true;
    EventLog log;
    log.Watch(view);
    object.SetActive(true);
    Engine::StepFrames(3);
    EXPECT_TRUE(view.IsVisible());
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_THAT(log.events, IsEmpty());
}

TEST_F(ViewTest, HideBeforeADeferredShowBeganStillBalancesTheHideEvents)
{
    auto& object = GameObject::Create("Fresh");
    auto& view = object.AddComponent<UIView>();
    EventLog log;
    log.Watch(view);
    view.Show();
    // The show was still deferred and never raised showStarted, yet the hide raises both of its
    // events at once.
    view.Hide();
    EXPECT_THAT(log.events, ElementsAre("hideStarted:Hiding", "hideFinished:Hidden"));
    // Enough frames for the deferred show to begin and finish if the hide had not cancelled it.
    Engine::StepFrames(30);
    EXPECT_TRUE(view.IsHidden());
    EXPECT_EQ(log.events.size(), 2U);
}

TEST_F(ViewTest, EventListenersRunInOrderAndMayRemoveThemselves)
{
    auto& view = MakeStartedView();
    std::vector<int> calls;
    int second = 0;
    view.onShowStarted.AddListener([&] { calls.push_back(1); });
    // The listener captures the id by reference because it is assigned only after AddListener
    // returns; a copy would still hold 0.
    second = view.onShowStarted.AddListener([&] {
        calls.push_back(2);
        view.onShowStarted.RemoveListener(second);
    });
    view.onShowStarted.AddListener([&] { calls.push_back(3); });
    view.ShowInstant();
    // A show on a visible view raises nothing, so the view is hidden in between to get a second
    // showStarted. The first round gives 1, 2, 3, so the removal during the event skips nobody,
    // and the second gives 1, 3.
    view.HideInstant();
    view.ShowInstant();
    EXPECT_THAT(calls, ElementsAre(1, 2, 3, 1, 3));
}

TEST_F(ViewTest, AThrowingListenerIsLoggedAndTheOthersStillRun)
{
    auto& view = MakeStartedView();
    bool later = false;
    // Added first, so the exception is thrown before the other listener's turn. It ends up in the
    // log and neither stops that listener nor reaches the caller of ShowInstant.
    view.onShowStarted.AddListener([] { throw std::runtime_error("listener broke"); });
    view.onShowStarted.AddListener([&] { later = true; });
    view.ShowInstant();
    EXPECT_TRUE(later);
    EXPECT_TRUE(host::Log::Contains("listener broke"));
    EXPECT_TRUE(view.IsVisible());
}

} // namespace

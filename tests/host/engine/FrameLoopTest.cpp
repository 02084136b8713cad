/*
 * Checks the order in which a frame starts components, updates them and runs hooks, above all when
 * the set changes while the frame is under way. Small components append their names to a shared
 * list; tests set up a state, step idle frames, clear the list and compare what the next steps
 * add. Components keep the place they got when they were added, however long they wait, pause or
 * stay disabled. A component brought back during a pass therefore takes part in it only if its
 * place has not been passed yet.
 */
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using host::Engine;
using host::GameObject;
using testing::ElementsAre;
using testing::IsEmpty;

// Written by the components below and emptied by the fixture before each test.
std::vector<std::string> steps;

class Updater : public host::Component {
public:
    explicit Updater(std::string name)
        : _name(std::move(name))
    {
    }

protected:
    void Start() override { steps.push_back(_name + ".Start"); }
    void Update() override { steps.push_back(_name + ".Update"); }

private:
    std::string _name;
};

// Starts but has no Update of its own.
class Starter : public host::Component {
public:
    int starts = 0;

protected:
    void Start() override { ++starts; }
};

// Leaves the update step until told to come back.
class Pausing : public host::Component {
public:
    explicit Pausing(std::string name)
        : _name(std::move(name))
    {
    }
    // Pause and Resume open up calls that a component otherwise makes only on itself, so that
    // tests and other components can make them.
    void Pause() { PauseUpdates(); }
    void Resume() { ResumeUpdates(); }
    // Run by this component's next Update.
    std::function<void()> onUpdate;

protected:
    void Update() override
    {
        steps.push_back(_name + ".Update");
        if (onUpdate) {
            // The action is moved to a local before it runs, so it can assign a new onUpdate
            // without destroying itself in mid-call.
            auto action = std::move(onUpdate);
            action();
        }
    }

private:
    std::string _name;
};

// Runs an action from its Start.
class StartAction : public host::Component {
public:
    std::function<void()> action;

protected:
    // The action has to be set before the first step; calling an empty std::function throws.
    void Start() override { action(); }
};

class FrameLoopTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        steps.clear();
    }
};

TEST_F(FrameLoopTest, ComponentsUpdateInOrderOfRegistrationWhenTheyStart)
{
    auto& late = GameObject::CreateInactive("late");
    late.AddComponent<Updater>("first");
    auto& early = GameObject::Create("early");
    early.AddComponent<Updater>("second");
    Engine::StepFrames(3);
    // "first" was registered first but starts only in the fourth frame. It still updates ahead of
    // "second", which has been running since the first one.
    late.SetActive(true);
    steps.clear();

    Engine::StepFrames(2);

    EXPECT_THAT(steps, ElementsAre("first.Start", "first.Update", "second.Update", "first.Update", "second.Update"));
}

TEST_F(FrameLoopTest, AComponentWaitingOnAnInactiveObjectStartsAfterManyIdleFrames)
{
    auto& parent = GameObject::CreateInactive("parent");
    auto& child = GameObject::Create("child", &parent);
    auto& starter = child.AddComponent<Starter>();
    // This component is held back twice, by the inactive parent and by being disabled. Activating
    // the parent starts the Starter but must leave this one waiting.
    child.AddComponent<Updater>("waiting").SetEnabled(false);
    Engine::StepFrames(50);
    ASSERT_EQ(starter.starts, 0);

    parent.SetActive(true);
    Engine::Step();
    EXPECT_EQ(starter.starts, 1);
    EXPECT_THAT(steps, IsEmpty());

    child.GetComponent<Updater>()->SetEnabled(true);
    Engine::StepFrames(2);
    EXPECT_THAT(steps, ElementsAre("waiting.Start", "waiting.Update", "waiting.Update"));
    EXPECT_EQ(starter.starts, 1);
}

TEST_F(FrameLoopTest, DisabledAndDestroyedComponentsLeaveTheUpdateStepAndOthersKeepTheirPlace)
{
    auto& object = GameObject::Create("object");
    object.AddComponent<Starter>();
    auto& a = object.AddComponent<Updater>("a");
    auto& b = object.AddComponent<Updater>("b");
    object.AddComponent<Updater>("c");
    Engine::Step();
    a.SetEnabled(false);
    // Requested between frames, so b gets no further update, unlike a component destroyed in the
    // middle of a frame.
    Engine::Destroy(b);
    steps.clear();

    Engine::Step();
    Engine::Step();
    // a returns to its old place ahead of c instead of going to the end.
    a.SetEnabled(true);
    Engine::Step();

    EXPECT_THAT(steps, ElementsAre("c.Update", "c.Update", "a.Update", "c.Update"));
}

TEST_F(FrameLoopTest, AHookAddedOrRemovedByAHookTakesEffectFromTheNextFrame)
{
    std::vector<std::string> runs;
    int added = 0;
    int second = 0;
    // The lambda refers to the variable it initializes. That works because it reads the id only
    // when a frame runs it, after the assignment.
    const int first = Engine::AddFrameHook(host::FramePhase::Regular, [&] {
        runs.push_back("first");
        Engine::RemoveFrameHook(first);
        // "second" has not had its turn yet and must not run in this frame either, whereas the
        // hooks added below wait for the next frame.
        Engine::RemoveFrameHook(second);
        // Enough hooks to move the list while this one runs.
        for (int i = 0; i < 64; ++i) {
            added = Engine::AddFrameHook(host::FramePhase::Regular, [&runs, i] {
                if (i == 0) {
                    runs.push_back("added");
                }
            });
        }
    });
    second = Engine::AddFrameHook(host::FramePhase::Regular, [&] { runs.push_back("second"); });

    Engine::Step();
    EXPECT_THAT(runs, ElementsAre("first"));
    Engine::Step();
    // "first" appears once although two frames ran, since it removed itself. Of the 64 added hooks
    // only number 0 writes an entry.
    EXPECT_THAT(runs, ElementsAre("first", "added"));
    // A hook added later gets a larger id, even after others were removed.
    EXPECT_GT(added, second);
}

TEST_F(FrameLoopTest, RegularHooksRunEveryFrameAndSlowOnesAfterThemOnSlowTicks)
{
    std::vector<std::string> runs;
    // Registered before the regular hook, so the phase and not the order of registration puts it
    // second.
    Engine::AddFrameHook(
        host::FramePhase::Slow, [&] { runs.push_back("slow " + std::to_string(Engine::FrameCount())); });
    Engine::AddFrameHook(host::FramePhase::Regular, [&] {
        runs.push_back("regular " + std::to_string(Engine::FrameCount()));
        if (Engine::FrameCount() == 5) {
            // Added by a regular hook: the slow pass of the same frame runs it.
            Engine::AddFrameHook(host::FramePhase::Slow, [&] { runs.push_back("late slow"); });
        }
    });
    host::Application::SetTargetFrameRate(30);

    // Four frames last 4/30 = 0.133 s, short of 1/7 = 0.143 s; five last 0.167 s. The fifth frame
    // is therefore the first with a slow pass.
    Engine::StepFrames(5);

    // One slow tick every 1/7 s: frames 5, 9, ... at 30 frames per second.
    EXPECT_THAT(
        runs, ElementsAre("regular 1", "regular 2", "regular 3", "regular 4", "regular 5", "slow 5", "late slow"));
}

TEST_F(FrameLoopTest, AHookThatThrowsEndsOnlyItsOwnRunAndTheNextHooksRunInOrder)
{
    std::vector<std::string> runs;
    for (const char* name : { "a", "throws", "b", "throws too", "c" }) {
        const std::string text = name;
        // The text is captured by value because the local ends with each turn of the loop, while
        // the hook runs later.
        Engine::AddFrameHook(host::FramePhase::Regular, [&runs, text] {
            runs.push_back(text);
            if (text.starts_with("throws")) {
                throw std::runtime_error(text);
            }
        });
    }

    Engine::Step();

    EXPECT_THAT(runs, ElementsAre("a", "throws", "b", "throws too", "c"));
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 2U);
    EXPECT_TRUE(host::Log::Contains("Exception in frame hook: throws too"));
}

TEST_F(FrameLoopTest, AComponentThatComesBackUpdatesInThisStepOnlyWhenTheStepHasNotReachedIt)
{
    // first, second and third update in this order of registration; each case
    // pauses one, and another's Update brings it back.
    struct Case {
        const char* paused;
        const char* resumer;
        std::vector<std::string> frame;
    };
    // While first updates, third is still ahead and joins the frame. When third updates, the place
    // of first has been passed, so first waits for the next frame.
    const std::vector<Case> cases {
        { "third", "first", { "first.Update", "second.Update", "third.Update" } },
        { "first", "third", { "second.Update", "third.Update" } },
    };
    for (const auto& test : cases) {
        // Each case needs a fresh engine, since components left from the case before would add
        // their own updates.
        host::ProcessState::ResetAll();
        std::map<std::string, Pausing*> byName;
        auto& object = GameObject::Create("object");
        for (const char* name : { "first", "second", "third" }) {
            byName[name] = &object.AddComponent<Pausing>(name);
        }
        Engine::Step();
        byName[test.paused]->Pause();
        // One full frame passes with the component paused, so the next one tests a real return.
        Engine::Step();
        Pausing* paused = byName[test.paused];
        byName[test.resumer]->onUpdate = [paused] { paused->Resume(); };
        steps.clear();

        Engine::Step();
        EXPECT_THAT(steps, testing::ElementsAreArray(test.frame)) << test.paused;
        steps.clear();
        Engine::Step();
        EXPECT_THAT(steps, ElementsAre("first.Update", "second.Update", "third.Update")) << test.paused;
    }
}

TEST_F(FrameLoopTest, AComponentReactivatedByAnEarlierUpdateUpdatesInThatFrame)
{
    auto& first = GameObject::Create("first").AddComponent<Pausing>("first");
    auto& target = GameObject::Create("target");
    target.AddComponent<Updater>("target");
    auto& last = GameObject::Create("last").AddComponent<Pausing>("last");
    Engine::Step();
    target.SetActive(false);
    Engine::StepFrames(2);
    first.onUpdate = [&target] { target.SetActive(true); };
    // The target has already updated when this runs, so it still appears in that frame. It is then
    // inactive until the test activates it between the two steps.
    last.onUpdate = [&target] { target.SetActive(false); };
    steps.clear();

    Engine::Step();
    target.SetActive(true);
    Engine::Step();

    EXPECT_THAT(steps,
        ElementsAre("first.Update", "target.Update", "last.Update", "first.Update", "target.Update", "last.Update"));
}

TEST_F(FrameLoopTest, AComponentActivatedByAnotherOnesStartStartsInThatPassOnlyWhenRegisteredAfterIt)
{
    struct Case {
        bool waitingFirst;
        int startsInFirstFrame;
    };
    // When the waiting object is registered first, the start pass is already past it as the
    // trigger activates it, so it has no start in that frame. Registered second, it is still ahead
    // and starts at once.
    for (const Case test : { Case { true, 0 }, Case { false, 1 } }) {
        host::ProcessState::ResetAll();
        GameObject* waiting = nullptr;
        Starter* starter = nullptr;
        auto makeWaiting = [&] {
            waiting = &GameObject::CreateInactive("waiting");
            starter = &waiting->AddComponent<Starter>();
        };
        if (test.waitingFirst) {
            makeWaiting();
        }
        // Captured by reference because in the second case the pointer is still null here; it is
        // set before the step runs the action.
        GameObject::Create("trigger").AddComponent<StartAction>().action = [&waiting] { waiting->SetActive(true); };
        if (!test.waitingFirst) {
            makeWaiting();
        }

        Engine::Step();
        EXPECT_EQ(starter->starts, test.startsInFirstFrame) << test.waitingFirst;
        Engine::Step();
        EXPECT_EQ(starter->starts, 1) << test.waitingFirst;
    }
}

TEST_F(FrameLoopTest, StartsFollowTheOrderOfRegistrationAcrossWaitingAndNewComponents)
{
    auto& waiting = GameObject::CreateInactive("waiting");
    waiting.AddComponent<Updater>("waiting");
    auto& disabled = GameObject::Create("disabled").AddComponent<Updater>("disabled");
    disabled.SetEnabled(false);
    Engine::StepFrames(2);
    // Registered while the others wait; a Start adds one more.
    auto& fresh = GameObject::Create("fresh");
    // Runs inside the start pass and adds a component at its end. That pass still reaches it, so
    // "added" starts and updates in the same frame.
    fresh.AddComponent<StartAction>().action = [&fresh] { fresh.AddComponent<Updater>("added"); };
    fresh.AddComponent<Updater>("fresh");
    disabled.SetEnabled(true);
    // Activated after "disabled" was enabled, yet it starts first: the order of registration
    // counts, not the order of waking.
    waiting.SetActive(true);
    steps.clear();

    Engine::Step();

    EXPECT_THAT(steps,
        ElementsAre("waiting.Start", "disabled.Start", "fresh.Start", "added.Start", "waiting.Update",
            "disabled.Update", "fresh.Update", "added.Update"));
}

TEST_F(FrameLoopTest, AnActionPostedFromAnotherThreadRunsInTheNextFrame)
{
    int ran = 0;
    // The poster only queues the action; it runs inside Step on the test's thread. With the join
    // before the first read, a plain int is enough.
    std::thread poster([&] { Engine::PostToNextFrame([&] { ++ran; }); });
    poster.join();
    EXPECT_EQ(ran, 0);

    Engine::Step();
    // A second frame shows that the action is dropped after it has run once.
    Engine::Step();

    EXPECT_EQ(ran, 1);
}

} // namespace

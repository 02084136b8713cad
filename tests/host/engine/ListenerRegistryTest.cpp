/*
 * Checks how a listener registry behaves when its list changes at awkward moments: during a raise,
 * after a listener has thrown, and from other threads. Add returns an id that Remove takes, and
 * Raise calls the listeners in the order they were added. The single-threaded tests record calls
 * in a list and compare it whole, while the threaded ones steer each other with atomic flags, so
 * their order does not depend on timing.
 */
#include "host/engine/ListenerRegistry.h"

#include <gmock/gmock.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using host::ListenerRegistry;
using testing::ElementsAre;

// Spins until `done` holds; the other thread it waits for is already running.
template<class Done> void WaitFor(Done done)
{
    // Yielding lets the other thread run even when both share one core. There is no time limit, so
    // a condition that never holds hangs the test.
    while (!done()) {
        std::this_thread::yield();
    }
}

TEST(ListenerRegistryTest, ListenersRunInTheOrderTheyWereAddedUntilRemoved)
{
    ListenerRegistry<const std::string&> listeners;
    std::vector<std::string> calls;
    const int first = listeners.Add([&](const std::string& text) { calls.push_back("first " + text); });
    listeners.Add([&](const std::string& text) { calls.push_back("second " + text); });

    listeners.Raise("a");
    listeners.Remove(first);
    // An id that was never given out is ignored rather than reported.
    listeners.Remove(999);
    listeners.Raise("b");

    EXPECT_THAT(calls, ElementsAre("first a", "second a", "second b"));
    EXPECT_EQ(listeners.Count(), 1U);
}

// What a listener may do to its own registry while a raise is under way.
TEST(ListenerRegistryTest, ARaiseSkipsListenersRemovedBeforeTheirTurnAndLeavesNewOnesToTheNext)
{
    // Holds the expected calls of two raises: the one during which the change is made, and the
    // next.
    struct Case {
        const char* change;
        std::vector<std::string> first;
        std::vector<std::string> second;
    };
    const Case cases[] = {
        { "remove the next", { "a 1" }, { "a 2" } },
        { "remove itself", { "a 1", "b 1" }, { "b 2" } },
        { "add one", { "a 1", "b 1" }, { "a 2", "b 2", "added 2" } },
        { "clear", { "a 1" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const std::string change = c.change;
        ListenerRegistry<int> listeners;
        std::vector<std::string> calls;
        int a = 0;
        int b = 0;
        // Limits the change to the first raise; without it, 'add one' would add a further listener
        // on every raise.
        bool changed = false;
        // The ids are captured by reference because they exist only once Add has returned, and
        // both are set before the first raise.
        a = listeners.Add([&](int value) {
            calls.push_back("a " + std::to_string(value));
            if (changed) {
                return;
            }
            changed = true;
            if (change == "remove the next") {
                listeners.Remove(b);
            } else if (change == "remove itself") {
                listeners.Remove(a);
            } else if (change == "add one") {
                listeners.Add([&](int later) { calls.push_back("added " + std::to_string(later)); });
            } else {
                listeners.Clear();
            }
        });
        b = listeners.Add([&](int value) { calls.push_back("b " + std::to_string(value)); });

        listeners.Raise(1);
        EXPECT_EQ(calls, c.first);
        calls.clear();
        listeners.Raise(2);
        EXPECT_EQ(calls, c.second);
    }
}

TEST(ListenerRegistryTest, AListenerThatThrowsLeavesTheRegistryUsable)
{
    ListenerRegistry<> listeners;
    int calls = 0;
    const int thrower = listeners.Add([&] {
        ++calls;
        throw std::runtime_error("listener failed");
    });

    EXPECT_THROW(listeners.Raise(), std::runtime_error);
    // A removal waits for calls under way; the failed one is over.
    listeners.Remove(thrower);
    // The count stays at 1 only if the removal took effect after the failed raise.
    listeners.Raise();

    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(listeners.Empty());
}

// Once Remove returns on one thread, the listener is not running on another,
// so the remover may free what it captured.
TEST(ListenerRegistryTest, RemoveWaitsForTheCallUnderWayOnAnotherThread)
{
    ListenerRegistry<> listeners;
    std::atomic<bool> entered = false;
    std::atomic<bool> release = false;
    std::atomic<bool> finished = false;
    // The listener parks itself inside a raise until the test lets it go, which keeps a call under
    // way while the other thread removes it.
    const int id = listeners.Add([&] {
        entered = true;
        WaitFor([&] { return release.load(); });
        finished = true;
    });

    std::thread raiser([&] { listeners.Raise(); });
    WaitFor([&] { return entered.load(); });
    bool finishedWhenRemoved = false;
    std::thread remover([&] {
        listeners.Remove(id);
        // A plain bool is enough: it is read only after this thread has been joined.
        finishedWhenRemoved = finished;
    });
    // The listener is out of the list: the remover is waiting, or about to.
    WaitFor([&] { return listeners.Empty(); });
    // Had Remove returned without waiting, it could have read the finished flag as false before
    // this point.
    release = true;
    remover.join();
    raiser.join();

    EXPECT_TRUE(finishedWhenRemoved);
}

TEST(ListenerRegistryTest, RaisesOnSeveralThreadsWhileListenersComeAndGo)
{
    ListenerRegistry<int> listeners;
    std::atomic<long> sum = 0;
    listeners.Add([&](int value) { sum += value; });
    std::atomic<bool> stop = false;
    std::vector<std::thread> raisers;
    for (int i = 0; i < 3; ++i) {
        raisers.emplace_back([&] {
            for (int n = 0; n < 2000; ++n) {
                listeners.Raise(1);
            }
        });
    }
    std::thread changer([&] {
        while (!stop) {
            // Raised on several threads at once, as the registry allows.
            auto captured = std::make_shared<std::atomic<int>>(0);
            // The counter is shared with the listener's own copy, so it lives as long as the
            // listener does.
            const int id = listeners.Add([captured](int value) { *captured += value; });
            listeners.Remove(id);
        }
    });
    for (auto& raiser : raisers) {
        raiser.join();
    }
    // Set only after the raisers are done, so listeners come and go during the whole run of
    // raises.
    stop = true;
    changer.join();

    // The short-lived listeners add to their own counters, so the sum is exactly 6000.
    EXPECT_EQ(sum.load(), 3 * 2000);
    EXPECT_EQ(listeners.Count(), 1U);
}

TEST(ListenerRegistryTest, IdsAreNeverGivenTwiceAndAMovedRegistryTakesItsListeners)
{
    ListenerRegistry<int> listeners;
    std::vector<int> calls;
    const int before = listeners.Add([&](int value) { calls.push_back(value); });
    listeners.Clear();
    const int after = listeners.Add([&](int value) { calls.push_back(value * 10); });
    EXPECT_NE(before, after);
    // The stale id must not hit the listener added after Clear, which would happen if ids were
    // reused.
    listeners.Remove(before);

    ListenerRegistry<int> moved;
    moved.Add([&](int value) { calls.push_back(value * 100); });
    moved = std::move(listeners);
    moved.Raise(2);
    listeners.Raise(3);

    // Only 2 * 10 may appear: 200 would come from the listener the assignment replaced, and 30
    // from a registry that kept its listeners after the move.
    EXPECT_THAT(calls, ElementsAre(20));
}

} // namespace

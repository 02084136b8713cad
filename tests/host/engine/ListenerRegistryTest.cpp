#include "host/engine/ListenerRegistry.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using host::ListenerRegistry;
using testing::ElementsAre;

TEST(ListenerRegistryTest, ListenersRunInTheOrderTheyWereAddedUntilRemoved)
{
    ListenerRegistry<const std::string&> listeners;
    std::vector<std::string> calls;
    const int first = listeners.Add([&](const std::string& text) { calls.push_back("first " + text); });
    listeners.Add([&](const std::string& text) { calls.push_back("second " + text); });

    listeners.Raise("a");
    listeners.Remove(first);
    listeners.Remove(999);
    listeners.Raise("b");

    EXPECT_THAT(calls, ElementsAre("first a", "second a", "second b"));
}

TEST(ListenerRegistryTest, ARaiseCallsTheListenersThereWereWhenItStarted)
{
    ListenerRegistry<int> listeners;
    std::vector<std::string> calls;
    int second = 0;
    listeners.Add([&](int value) {
        calls.push_back("first " + std::to_string(value));
        listeners.Remove(second);
        listeners.Add([&](int later) { calls.push_back("added " + std::to_string(later)); });
    });
    second = listeners.Add([&](int value) { calls.push_back("second " + std::to_string(value)); });

    listeners.Raise(1);

    EXPECT_THAT(calls, ElementsAre("first 1", "second 1"));
}

TEST(ListenerRegistryTest, IdsAreNeverGivenTwiceAndAMovedRegistryTakesItsListeners)
{
    ListenerRegistry<int> listeners;
    std::vector<int> calls;
    const int before = listeners.Add([&](int value) { calls.push_back(value); });
    listeners.Clear();
    const int after = listeners.Add([&](int value) { calls.push_back(value * 10); });
    EXPECT_NE(before, after);
    listeners.Remove(before);

    ListenerRegistry<int> moved;
    moved = std::move(listeners);
    moved.Raise(2);
    listeners.Raise(3);

    EXPECT_THAT(calls, ElementsAre(20));
}

} // namespace

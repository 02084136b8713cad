#include "host/messaging/MessageHub.h"

#include "tests/support/HostTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using host::HubMessage;
using host::MessageHub;
using host::SubscriptionToken;

struct Tick : HubMessage {
    explicit Tick(int number)
        : HubMessage(nullptr)
        , value(number)
    {
    }
    int value;
};

struct Churn : HubMessage {
    Churn()
        : HubMessage(nullptr)
    {
    }
};

// State a short-lived subscriber owns; its handler must never run once the
// subscriber has ended its token and is about to free this.
struct Probe {
    std::atomic<bool> subscribed { true };
    std::atomic<int> calls { 0 };
};

class HubThreadTest : public testing_support::HostTest { };

// Thousands of asynchronous messages from a second thread, while the main
// thread keeps subscribing and unsubscribing short-lived handlers, publishes
// synchronously, and a handler on the worker changes subscriptions too.
TEST_F(HubThreadTest, AsynchronousDeliveryWhileTheMainThreadSubscribesAndUnsubscribes)
{
    constexpr int published = 5000;
    MessageHub hub;
    std::atomic<int> lateCalls { 0 };
    std::atomic<int> permanentCalls { 0 };
    std::atomic<int> lastSeen { -1 };
    std::atomic<bool> outOfOrder { false };
    std::atomic<bool> churning { false };

    auto permanent = hub.Subscribe<Tick>([&](const Tick& tick) {
        permanentCalls.fetch_add(1);
        if (tick.value != lastSeen.load() + 1) {
            outOfOrder = true;
        }
        lastSeen = tick.value;
    });
    // Changes the subscriptions from the worker, so that lists are replaced
    // from both threads while the main thread walks them without a lock.
    auto churner = hub.Subscribe<Tick>([&](const Tick& tick) {
        if (tick.value % 7 == 0) {
            auto passing = hub.Subscribe<Churn>([](const Churn&) {});
            hub.Publish(Churn());
        }
    });

    // The publisher waits for the main thread's first churn, so that a loaded
    // machine cannot deliver everything before the main thread's loop starts.
    std::thread publisher([&] {
        while (!churning.load()) {
            std::this_thread::yield();
        }
        for (int i = 0; i < published; ++i) {
            hub.PublishAsync(Tick(i));
        }
    });

    int subscriptions = 0;
    do {
        auto probe = std::make_unique<Probe>();
        Probe* watched = probe.get();
        auto churnToken = hub.Subscribe<Churn>([watched, &lateCalls](const Churn&) {
            if (!watched->subscribed.load()) {
                lateCalls.fetch_add(1);
            }
        });
        auto token = hub.Subscribe<Tick>([watched, &lateCalls](const Tick&) {
            if (!watched->subscribed.load()) {
                lateCalls.fetch_add(1);
            }
            watched->calls.fetch_add(1);
        });
        hub.Publish(Churn());
        token.Dispose();
        churnToken.Dispose();
        watched->subscribed = false;
        probe.reset();
        ++subscriptions;
        churning = true;
    } while (permanentCalls.load() < published && subscriptions < 200000);
    publisher.join();
    hub.Drain();

    EXPECT_EQ(permanentCalls.load(), published);
    EXPECT_FALSE(outOfOrder.load());
    EXPECT_EQ(lateCalls.load(), 0);
}

// Holds a handler inside its call until released; bounded, so that a wrong
// wait shows as a failure instead of a hang.
struct Gate {
    std::atomic<bool> entered { false };
    std::atomic<bool> release { false };
    std::atomic<bool> finished { false };
    std::atomic<bool> timedOut { false };

    void Hold()
    {
        entered = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!release.load()) {
            if (std::chrono::steady_clock::now() > deadline) {
                timedOut = true;
                break;
            }
            std::this_thread::yield();
        }
        finished = true;
    }
    void AwaitEntry() const
    {
        while (!entered.load()) {
            std::this_thread::yield();
        }
    }
};

enum class OtherThread { Worker, Publisher };

class UnsubscribeWaitTest : public HubThreadTest, public testing::WithParamInterface<OtherThread> { };

// Unsubscribe returns only once the call running on another thread has ended.
TEST_P(UnsubscribeWaitTest, WaitsForTheCallRunningOnAnotherThread)
{
    MessageHub hub;
    Gate gate;
    auto token = hub.Subscribe<Tick>([&](const Tick&) { gate.Hold(); });
    std::optional<std::thread> publisher;
    if (GetParam() == OtherThread::Worker) {
        hub.PublishAsync(Tick(1));
    } else {
        publisher.emplace([&] { hub.Publish(Tick(1)); });
    }
    gate.AwaitEntry();

    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gate.release = true;
    });
    token.Dispose();
    const bool finishedWhenDisposed = gate.finished.load();
    releaser.join();
    if (publisher) {
        publisher->join();
    }
    hub.Drain();

    EXPECT_TRUE(finishedWhenDisposed);
}

INSTANTIATE_TEST_SUITE_P(Threads, UnsubscribeWaitTest, testing::Values(OtherThread::Worker, OtherThread::Publisher),
    [](const testing::TestParamInfo<OtherThread>& param) {
        return std::string(param.param == OtherThread::Worker ? "Worker" : "Publisher");
    });

// Inside a delivery an Unsubscribe does not wait: here the handler on the
// worker is held until the main thread's handler has unsubscribed it.
TEST_F(HubThreadTest, UnsubscribeInsideADeliveryDoesNotWait)
{
    MessageHub hub;
    Gate gate;
    auto held = hub.Subscribe<Tick>([&](const Tick&) { gate.Hold(); });
    auto ender = hub.Subscribe<Churn>([&](const Churn&) {
        held.Dispose();
        gate.release = true;
    });
    hub.PublishAsync(Tick(1));
    gate.AwaitEntry();
    hub.Publish(Churn());
    hub.Drain();

    EXPECT_FALSE(gate.timedOut.load());
    EXPECT_EQ(hub.SubscriberCount<Tick>(), 0u);
}

// Publishing synchronously from threads that did not make the hub takes the
// locked path; handlers see every message.
TEST_F(HubThreadTest, SynchronousPublishFromOtherThreads)
{
    constexpr int perThread = 2000;
    MessageHub hub;
    std::atomic<int> calls { 0 };
    auto token = hub.Subscribe<Tick>([&](const Tick&) { calls.fetch_add(1); });

    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < perThread; ++i) {
                hub.Publish(Tick(i));
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        auto passing = hub.Subscribe<Tick>([](const Tick&) {});
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(calls.load(), 3 * perThread);
}

} // namespace

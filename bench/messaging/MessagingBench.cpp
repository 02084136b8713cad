#include "host/messaging/MessageBroker.h"
#include "host/messaging/MessageHub.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct Tick {
    int value = 1;
};

struct HubTick : host::HubMessage {
    HubTick()
        : HubMessage(nullptr)
    {
    }
    int value = 1;
};

// The same receiver for every case, so that only the delivery differs.
template<class T> std::function<void(const T&)> Receiver(long& sink)
{
    return [&sink](const T& record) { sink += record.value; };
}

// The yardstick: each receiver called directly through its std::function.
void DirectCall(benchmark::State& state)
{
    long sink = 0;
    std::vector<std::function<void(const Tick&)>> receivers;
    for (int i = 0; i < state.range(0); ++i) {
        receivers.push_back(Receiver<Tick>(sink));
    }
    const Tick tick;
    for (auto _ : state) {
        for (const auto& receiver : receivers) {
            receiver(tick);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sink);
}

void BrokerPublish(benchmark::State& state)
{
    long sink = 0;
    host::MessageBroker broker;
    std::vector<host::Subscription> subscriptions;
    for (int i = 0; i < state.range(0); ++i) {
        subscriptions.push_back(broker.Receive<Tick>(Receiver<Tick>(sink)));
    }
    const Tick tick;
    for (auto _ : state) {
        broker.Publish(tick);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sink);
}

// Through the interface, as the services reach the hub.
void HubPublish(benchmark::State& state)
{
    long sink = 0;
    host::MessageHub concrete;
    host::IMessageHub& hub = concrete;
    std::vector<host::SubscriptionToken> tokens;
    for (int i = 0; i < state.range(0); ++i) {
        tokens.push_back(hub.Subscribe<HubTick>(Receiver<HubTick>(sink)));
    }
    const HubTick tick;
    for (auto _ : state) {
        hub.Publish(tick);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sink);
}

// The same publish from a thread other than the hub's owner (a native
// callback thread, the save writer), beside HubPublish on the owner's thread.
void HubPublishFromAnotherThread(benchmark::State& state)
{
    long sink = 0;
    std::unique_ptr<host::MessageHub> concrete;
    // The hub belongs to the thread that makes it.
    std::thread owner([&concrete] { concrete = std::make_unique<host::MessageHub>(); });
    owner.join();
    host::IMessageHub& hub = *concrete;
    std::vector<host::SubscriptionToken> tokens;
    for (int i = 0; i < state.range(0); ++i) {
        tokens.push_back(hub.Subscribe<HubTick>(Receiver<HubTick>(sink)));
    }
    const HubTick tick;
    for (auto _ : state) {
        hub.Publish(tick);
        benchmark::ClobberMemory();
    }
    tokens.clear();
    benchmark::DoNotOptimize(sink);
}

// From an asynchronous publish to its delivery on the hub's worker: the
// time until the receiver has run.
void HubAsyncPublishLatency(benchmark::State& state)
{
    std::atomic<long> delivered = 0;
    host::MessageHub concrete;
    host::IMessageHub& hub = concrete;
    auto token
        = hub.Subscribe<HubTick>([&delivered](const HubTick&) { delivered.fetch_add(1, std::memory_order_release); });
    const HubTick tick;
    long expected = 0;
    for (auto _ : state) {
        hub.PublishAsync(tick);
        ++expected;
        while (delivered.load(std::memory_order_acquire) != expected) { }
    }
}

BENCHMARK(DirectCall)->Arg(1)->Arg(10);
BENCHMARK(BrokerPublish)->Arg(1)->Arg(10);
BENCHMARK(HubPublish)->Arg(1)->Arg(10);
BENCHMARK(HubPublishFromAnotherThread)->Arg(1)->Arg(10);
BENCHMARK(HubAsyncPublishLatency)->UseRealTime();

} // namespace

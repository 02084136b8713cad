#include "host/messaging/MessageBroker.h"
#include "host/messaging/MessageHub.h"

#include <benchmark/benchmark.h>

#include <functional>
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

BENCHMARK(DirectCall)->Arg(1)->Arg(10);
BENCHMARK(BrokerPublish)->Arg(1)->Arg(10);
BENCHMARK(HubPublish)->Arg(1)->Arg(10);

} // namespace

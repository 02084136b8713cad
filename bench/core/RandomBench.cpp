#include "src/core/CustomRandom.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// The range draw the random call/message timer and popup use.
void BM_CustomRandomGetInt(benchmark::State& state)
{
    prankcall::CustomRandom random(42);
    for (auto _ : state) {
        benchmark::DoNotOptimize(random.GetInt(0, 100));
    }
}
BENCHMARK(BM_CustomRandomGetInt);

// The same draw through the service interface, as the screens make it.
void BM_CustomRandomGetIntThroughInterface(benchmark::State& state)
{
    prankcall::CustomRandom random(42);
    prankcall::IRandomService* service = &random;
    benchmark::DoNotOptimize(service);
    for (auto _ : state) {
        benchmark::DoNotOptimize(service->GetInt(0, 100));
    }
}
BENCHMARK(BM_CustomRandomGetIntThroughInterface);

void BM_Mt19937UniformInt(benchmark::State& state)
{
    std::mt19937 engine(42);
    std::uniform_int_distribution<int> distribution(0, 99);
    for (auto _ : state) {
        benchmark::DoNotOptimize(distribution(engine));
    }
}
BENCHMARK(BM_Mt19937UniformInt);

} // namespace

#include "host/engine/Engine.h"
#include "host/engine/ProcessState.h"
#include "host/schedule/Scheduler.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

host::Routine WaitLong()
{
    co_await host::WaitForSeconds { 1.0e9 };
}

// One frame of the loop with N routines that are waiting and not yet due.
void FrameWithWaitingRoutines(benchmark::State& state)
{
    host::ProcessState::ResetAll();
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        host::Scheduler::Default().RunRoutine(WaitLong());
    }
    for (auto _ : state) {
        host::Engine::Step();
    }
    state.counters["ns_per_routine"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    host::ProcessState::ResetAll();
}

BENCHMARK(FrameWithWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

host::Routine EveryFrame()
{
    while (true) {
        co_await host::WaitForOneFrame {};
    }
}

// The same with routines that resume every frame.
void FrameWithResumingRoutines(benchmark::State& state)
{
    host::ProcessState::ResetAll();
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        host::Scheduler::Default().RunRoutine(EveryFrame());
    }
    for (auto _ : state) {
        host::Engine::Step();
    }
    host::ProcessState::ResetAll();
}

BENCHMARK(FrameWithResumingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame with N routines as the app's lie: started among other
// allocations of every size, some of which are freed again, so that their
// states are scattered over the heap; one in eight resumes every frame, the
// others wait. The peer is the same mix allocated back to back, the kindest
// layout.
void FrameWithScatteredRoutines(benchmark::State& state, bool scattered)
{
    host::ProcessState::ResetAll();
    const auto count = static_cast<int>(state.range(0));
    std::mt19937 random(11);
    std::vector<std::unique_ptr<char[]>> others;
    for (int i = 0; i < count; ++i) {
        if (scattered) {
            for (int j = 0; j < 3; ++j) {
                others.push_back(std::make_unique<char[]>(16 + random() % 600));
            }
            if (i % 2 == 0) {
                others[random() % others.size()].reset();
            }
        }
        host::Scheduler::Default().RunRoutine(i % 8 == 0 ? EveryFrame() : WaitLong());
    }
    host::Engine::Step();
    for (auto _ : state) {
        host::Engine::Step();
    }
    state.counters["ns_per_routine"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    host::ProcessState::ResetAll();
}

void FrameWithScatteredMix(benchmark::State& state)
{
    FrameWithScatteredRoutines(state, true);
}
BENCHMARK(FrameWithScatteredMix)->Arg(10000)->Unit(benchmark::kMicrosecond);

void FrameWithPackedMix(benchmark::State& state)
{
    FrameWithScatteredRoutines(state, false);
}
BENCHMARK(FrameWithPackedMix)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

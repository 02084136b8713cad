#include "host/engine/Engine.h"
#include "host/engine/ProcessState.h"
#include "host/schedule/Scheduler.h"

#include <benchmark/benchmark.h>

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

} // namespace

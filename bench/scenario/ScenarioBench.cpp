#include "app/Runner.h"
#include "app/Scenario.h"
#include "bench/support/NullStream.h"
#include "host/engine/Engine.h"
#include "host/engine/ProcessState.h"

#include <benchmark/benchmark.h>

#include <cstdint>

#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

using prankcall::Runner;
using prankcall::RunOptions;
using prankcall::RunStatus;

RunOptions MainRoadOptions(const std::filesystem::path& folder)
{
    RunOptions options;
    options.dataDir = folder;
    options.clock = "2026-03-10T15:00";
    options.seed = 1;
    return options;
}

std::filesystem::path Folder(const char* name)
{
    return std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()));
}

// The whole main road as the command runs it, on a fresh data folder each
// time, printing its trace to a string.
void BM_MainRoadInProcess(benchmark::State& state)
{
    const auto folder = Folder("prankcall-scenario-bench-");
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::ostringstream out;
        std::ostringstream err;
        Runner runner(MainRoadOptions(folder), out, err);
        state.ResumeTiming();
        if (runner.Run() != RunStatus::Passed) {
            state.SkipWithError(("the main road failed: " + err.str()).c_str());
            break;
        }
    }
    host::ProcessState::ResetAll();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MainRoadInProcess)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One more frame of the app left where the main road ends (loading view
// hidden, the banner reloading each second, the runner recording the trace):
// what each frame of a long `wait` costs.
void BM_MainRoadIdleFrame(benchmark::State& state)
{
    const auto folder = Folder("prankcall-idle-bench-");
    std::filesystem::remove_all(folder);
    // Printed lines go nowhere, as to /dev/null: a string stream would grow
    // with the run and copy itself as it grows.
    bench_support::NullStream out;
    std::ostringstream err;
    Runner runner(MainRoadOptions(folder), out, err);
    if (runner.Run() != RunStatus::Passed) {
        state.SkipWithError(("the main road failed: " + err.str()).c_str());
        return;
    }
    for (auto _ : state) {
        host::Engine::Step();
    }
    host::ProcessState::ResetAll();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MainRoadIdleFrame);

// A scenario run in process on a fresh data folder, its trace thrown away;
// the status it must end with.
void RunScenarioText(benchmark::State& state, const std::string& text, RunStatus expected)
{
    const auto folder = Folder("prankcall-scenario-text-bench-");
    const prankcall::Scenario scenario = prankcall::Scenario::Parse(text, "bench.scenario");
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        bench_support::NullStream out;
        std::ostringstream err;
        Runner runner(MainRoadOptions(folder), out, err);
        state.ResumeTiming();
        if (runner.Run(scenario) != expected) {
            state.SkipWithError(("the scenario ended otherwise: " + err.str()).c_str());
            break;
        }
    }
    host::ProcessState::ResetAll();
    std::filesystem::remove_all(folder);
}

// `wait until` on a line that never comes, against `wait` for the same app
// time: what looking at the trace costs on top of the frames.
void BM_WaitSeconds(benchmark::State& state)
{
    RunScenarioText(state, "wait " + std::to_string(state.range(0)) + "\n", RunStatus::Passed);
}
BENCHMARK(BM_WaitSeconds)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_WaitUntilNeverSeen(benchmark::State& state)
{
    RunScenarioText(state, "wait until NEVERSEEN " + std::to_string(state.range(0)) + "\n", RunStatus::Failed);
}
BENCHMARK(BM_WaitUntilNeverSeen)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Restarts on the fixed clock, one after another: a restart should cost the
// same however many came before, so 6000 take about six times 1000.
void BM_Restarts(benchmark::State& state)
{
    std::string text;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        text += "restart\n";
    }
    RunScenarioText(state, text, RunStatus::Passed);
}
BENCHMARK(BM_Restarts)->Arg(1000)->Arg(6000)->Iterations(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The peer: a frame of the engine with nothing in it.
void BM_EmptyFrame(benchmark::State& state)
{
    host::ProcessState::ResetAll();
    for (auto _ : state) {
        host::Engine::Step();
    }
}
BENCHMARK(BM_EmptyFrame);

} // namespace

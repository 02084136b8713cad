#include "app/Runner.h"
#include "bench/support/NullStream.h"
#include "host/engine/Engine.h"
#include "host/engine/ProcessState.h"

#include <benchmark/benchmark.h>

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

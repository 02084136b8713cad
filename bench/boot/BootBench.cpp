#include "app/App.h"
#include "app/TraceRecorder.h"
#include "host/engine/Engine.h"
#include "host/engine/ProcessState.h"
#include "host/savefile/SaveFile.h"
#include "host/ui/UIView.h"
#include "src/bridge/EditorBridge.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace {

std::filesystem::path DataFolder()
{
    return std::filesystem::temp_directory_path() / ("prankcall-boot-bench-" + std::to_string(::getpid()));
}

bool LoadingViewHidden()
{
    host::GameObject* view = host::Engine::FindObject("FirstView");
    return view == nullptr || view->GetComponent<host::UIView>()->IsHidden();
}

// One launch of the app from the first scene to the end of the loading
// view's hide, on the simulated clock, with its save files written (the CPU
// time is the whole process's, the save writer's thread included; the real
// time also holds the file system's waits). A fresh data folder makes each one a
// first launch; otherwise each is a later launch.
void Boot(benchmark::State& state, bool firstLaunch, bool traced)
{
    const auto folder = DataFolder();
    std::filesystem::remove_all(folder);
    std::optional<prankcall::TraceRecorder> recorder;
    for (auto _ : state) {
        state.PauseTiming();
        host::ProcessState::ResetAll();
        if (firstLaunch) {
            std::filesystem::remove_all(folder);
        }
        host::SaveFile::SetDataFolder(folder);
        recorder.emplace();
        state.ResumeTiming();

        if (traced) {
            recorder->Attach();
        }
        prankcall::InstallApp(prankcall::AppSetup {
            prankcall::DefaultAssetsDir(), [] { return std::make_unique<prankcall::EditorBridge>(); } });
        prankcall::LaunchApp();
        if (!host::Engine::RunUntil(LoadingViewHidden, 600)) {
            state.SkipWithError("the loading view did not hide");
            break;
        }
        host::SaveFile::Drain();

        state.PauseTiming();
        recorder->Detach();
        state.counters["frames"] = static_cast<double>(host::Engine::FrameCount());
        state.counters["trace"] = static_cast<double>(recorder->Count());
        state.ResumeTiming();
    }
    host::ProcessState::ResetAll();
    std::filesystem::remove_all(folder);
}

void BM_BootFirstLaunch(benchmark::State& state)
{
    Boot(state, true, false);
}
BENCHMARK(BM_BootFirstLaunch)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_BootLaterLaunch(benchmark::State& state)
{
    Boot(state, false, false);
}
BENCHMARK(BM_BootLaterLaunch)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// As the runner boots it: the host log, save-file writes and URL openings
// are recorded on the trace as well.
void BM_BootFirstLaunchTraced(benchmark::State& state)
{
    Boot(state, true, true);
}
BENCHMARK(BM_BootFirstLaunchTraced)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

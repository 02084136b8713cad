#include "app/App.h"
#include "app/Runner.h"
#include "bench/support/NullStream.h"
#include "host/engine/Engine.h"
#include "host/engine/ProcessState.h"
#include "host/engine/Trace.h"
#include "host/listview/ListView.h"
#include "host/savefile/SaveFile.h"
#include "host/ui/UIView.h"
#include "src/bridge/EditorBridge.h"
#include "src/core/ServiceLocator.h"
#include "src/screens/lists/SelectGunViewController.h"
#include "src/screens/lists/SoundCellView.h"
#include "src/ui/SimpleViewController.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

std::filesystem::path DataFolder(const char* name)
{
    return std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
}

// The app booted on the desktop stub, the video-call list shown; one of its
// rows of three character tiles is bound again and again, as the list does
// when it recycles the row for another one. Each binding asks the bridge for
// "christmas_show_ui" and "avatar_type" per tile, and the character service
// for each tile's lock.
void BM_BindRecycledRowOfThreeCharacters(benchmark::State& state)
{
    const auto folder = DataFolder("prankcall-row-bench");
    std::filesystem::remove_all(folder);
    host::ProcessState::ResetAll();
    host::SaveFile::SetDataFolder(folder);
    prankcall::InstallApp(prankcall::AppSetup {
        prankcall::DefaultAssetsDir(), [] { return std::make_unique<prankcall::EditorBridge>(); } });
    prankcall::LaunchApp();
    host::Engine::RunFor(4);
    auto views = prankcall::ServiceLocator::Instance().Resolve<prankcall::SimpleViewController>();
    host::UIView* listView = views->GetView("SelectGunView");
    auto& list = *listView->GetGameObject().GetComponent<prankcall::SelectGunViewController>();
    list.Init(prankcall::SoundType::FAKECALLVIDEO);
    listView->Show();
    host::Engine::RunFor(1);
    auto* row = dynamic_cast<prankcall::SoundCellView*>(list.scroller->ActiveCellViews().at(0));
    if (row == nullptr) {
        state.SkipWithError("the list has no rows");
        return;
    }
    const auto& data = list.Data();
    // Rows 0 and 2 hold three characters each; row 1 an ad tile.
    int first = 0;
    std::size_t bindings = 0;
    for (auto _ : state) {
        row->SetData(first, data);
        first = 6 - first;
        if (++bindings % 4096 == 0) {
            state.PauseTiming();
            host::Trace::Clear();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    host::SaveFile::Drain();
    host::ProcessState::ResetAll();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BindRecycledRowOfThreeCharacters)->Unit(benchmark::kMicrosecond);

// The shipped main road as the prankcall command runs it, boot to its last
// line, on a fresh data folder each time; "cpu_per_app_second" is the
// process's CPU time per second of simulated app time.
void BM_MainRoad(benchmark::State& state)
{
    const auto folder = DataFolder("prankcall-road-bench");
    bench_support::NullStream out;
    double appSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        prankcall::RunOptions options;
        options.dataDir = folder;
        options.clock = "2026-03-10T15:00";
        options.seed = 1;
        state.ResumeTiming();

        prankcall::Runner runner(options, out, out);
        if (runner.Run() != prankcall::RunStatus::Passed) {
            state.SkipWithError("the main road failed");
            break;
        }
        appSeconds = host::Engine::Time();
    }
    state.counters["app_seconds"] = appSeconds;
    state.counters["cpu_per_app_second"] = benchmark::Counter(appSeconds * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    host::ProcessState::ResetAll();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MainRoad)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef PRANKCALL_BINARY
#error "PRANKCALL_BINARY must name the built prankcall command"
#endif

extern char** environ;

namespace {

// The peak resident memory of the prankcall command running the shipped main
// road on a fresh data folder, as the kernel reports it for the child.
void BM_PrankcallMainRoadPeakMemory(benchmark::State& state)
{
    const auto folder
        = std::filesystem::temp_directory_path() / ("prankcall-memory-bench-" + std::to_string(::getpid()));
    double peakKiB = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        std::vector<std::string> args { PRANKCALL_BINARY, "--data-dir", folder.string(), "--clock", "2026-03-10T15:00",
            "--seed", "1" };
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            state.SkipWithError("cannot start prankcall");
            break;
        }
        int status = 0;
        rusage usage {};
        if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("prankcall did not pass the main road");
            break;
        }
        peakKiB = std::max(peakKiB, static_cast<double>(usage.ru_maxrss));
    }
    std::filesystem::remove_all(folder);
    state.counters["peak_MiB"] = peakKiB / 1024.0;
}
BENCHMARK(BM_PrankcallMainRoadPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef PRANKCALL_BINARY
#error "PRANKCALL_BINARY must name the built prankcall command"
#endif

namespace {

// The child's own resident high-water mark in KiB, read from its status while
// it stops at its exit; 0 when it cannot be read.
double HighWaterKiB(pid_t child)
{
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::stod(line.substr(6));
        }
    }
    return 0;
}

// Runs the command traced, so that it stops at its exit with its memory still
// there; false unless it exits with status 0. The peak of the rusage the
// parent gets would not do: on Linux it counts the parent's resident set,
// which the child shares until it starts the command.
bool RunMeasured(std::vector<std::string> args, double& peakKiB)
{
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    // The first stop is at the start of the command.
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        return false;
    }
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
    ptrace(PTRACE_CONT, child, nullptr, nullptr);
    while (waitpid(child, &status, 0) == child) {
        if (WIFEXITED(status)) {
            return WEXITSTATUS(status) == 0;
        }
        if (WIFSIGNALED(status)) {
            return false;
        }
        int pass = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            peakKiB = HighWaterKiB(child);
        } else if (WSTOPSIG(status) != SIGTRAP) {
            pass = WSTOPSIG(status);
        }
        ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(pass)));
    }
    return false;
}

// The peak resident memory of the prankcall command running the shipped main
// road on a fresh data folder: the command's own high-water mark.
void BM_PrankcallMainRoadPeakMemory(benchmark::State& state)
{
    const auto folder
        = std::filesystem::temp_directory_path() / ("prankcall-memory-bench-" + std::to_string(::getpid()));
    double peakKiB = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        double runKiB = 0;
        if (!RunMeasured(
                { PRANKCALL_BINARY, "--data-dir", folder.string(), "--clock", "2026-03-10T15:00", "--seed", "1" },
                runKiB)) {
            state.SkipWithError("prankcall did not pass the main road");
            break;
        }
        if (runKiB == 0) {
            state.SkipWithError("the command's high-water mark cannot be read");
            break;
        }
        peakKiB = std::max(peakKiB, runKiB);
    }
    std::filesystem::remove_all(folder);
    state.counters["peak_MiB"] = peakKiB / 1024.0;
}
BENCHMARK(BM_PrankcallMainRoadPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

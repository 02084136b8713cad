#include "app/TraceRecorder.h"
#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"
#include "host/engine/Trace.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Line {
    std::string_view kind;
    std::string_view text;
};

// Lines of the main road, short and long, in the mix it makes them.
constexpr std::array lines {
    Line { "bridge", "GetRemoteConfigIntValue(time_reload_collap_ad)" },
    Line { "bridge", R"(LogEvent(open_scene, {"name":"FirstView"}))" },
    Line { "screen", "SelectGunView show" },
    Line { "bridge", "Vibrate(1000)" },
    Line { "analytics", R"(count_message_1 {"count_message":"1"})" },
    Line { "notification",
        R"(send #14 on daily_channel at 2026-01-18 21:00:00: "Ho ho ho!" "Come back and prank your friends with a call from Santa.")" },
    Line { "bridge", "GetRemoteConfigBoolValue(christmas_show_ui)" },
    Line { "video", "play Videos/Video_4" },
};

// As many lines as the runner's window holds; the runner forgets the older
// ones as it prints, and the bare vector is cleared at the same pace.
constexpr std::size_t kBatch = 4096;

using Clock = std::chrono::steady_clock;

// A pass of kBatch lines each way, timed apart, so that both figures come
// from the same run on the same machine state; the counters give the
// nanoseconds per line of each and their ratio.
template<class Record> void Compare(benchmark::State& state, Record record)
{
    host::ProcessState::ResetAll();
    prankcall::TraceRecorder recorder;
    recorder.Attach();
    recorder.HoldOtherThreads(true);
    std::vector<std::string> bare;
    Clock::duration pushed {};
    Clock::duration traced {};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (std::size_t i = 0; i < kBatch; ++i) {
            bare.push_back(std::string(lines[i % lines.size()].text));
        }
        benchmark::DoNotOptimize(bare.data());
        bare.clear();
        const auto middle = Clock::now();
        for (std::size_t i = 0; i < kBatch; ++i) {
            record(lines[i % lines.size()]);
        }
        recorder.Forget(recorder.Count());
        const auto end = Clock::now();
        pushed += middle - start;
        traced += end - middle;
    }
    recorder.Detach();
    host::ProcessState::ResetAll();
    const double count = static_cast<double>(state.iterations()) * kBatch;
    const double pushNs = std::chrono::duration<double, std::nano>(pushed).count() / count;
    const double traceNs = std::chrono::duration<double, std::nano>(traced).count() / count;
    state.counters["push_ns"] = pushNs;
    state.counters["line_ns"] = traceNs;
    state.counters["ratio"] = traceNs / pushNs;
}

// One trace line, as the runner records it: the recorder attached, holding
// other threads' entries apart.
void BM_TraceLineAgainstBarePush(benchmark::State& state)
{
    Compare(state, [](const Line& line) { host::Trace::Add(line.kind, line.text); });
}

// One host log line, which the recorder turns into a trace line.
void BM_LogLineAgainstBarePush(benchmark::State& state)
{
    Compare(state, [](const Line& line) { host::Log::Info(line.text); });
}

} // namespace

BENCHMARK(BM_TraceLineAgainstBarePush)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_LogLineAgainstBarePush)->Repetitions(10)->ReportAggregatesOnly(true);

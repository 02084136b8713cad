// The reader of the native side's JSON text on four inputs the app reads (an
// event map, a referral answer, the sound database and the localisation
// terms), beside RapidJSON building its document from the same text.
#include "src/bridge/Parser.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

std::string ReadAsset(const char* path)
{
    // Binary mode keeps the bytes as they are on disk, so the throughput counts the file's real
    // size.
    std::ifstream in(std::string(PRANKCALL_ASSETS_DIR) + "/" + path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(std::string("cannot read ") + path);
    }
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

const std::string& Input(int which)
{
    // All four are built on the first call, so a missing asset stops even the event map's run;
    // later calls return the same text without touching the disk.
    static const std::string inputs[] = {
        R"({"name":"SelectModeView","count_call":"12","completed_level":"3"})",
        R"({"code":"X1","link":"app://open/referral/X1","n":12})",
        ReadAsset("Database/SoundDatabase.json"),
        ReadAsset("localization/terms.json"),
    };
    return inputs[which];
}

// In the order of the array in Input: a new input needs its name here and a wider DenseRange
// below.
const char* const inputNames[] = { "event_map", "referral", "SoundDatabase", "terms" };

void BM_ReadJson(benchmark::State& state)
{
    const std::string& text = Input(static_cast<int>(state.range(0)));
    // Checked once, untimed, so that a failed parse is not measured as a fast one.
    if (!prankcall::Parser::Parse(text).IsObject()) {
        throw std::logic_error("the reader did not read an object");
    }
    for (auto _ : state) {
        // The value dies at the end of each pass, so freeing it is timed too.
        prankcall::JsonValue value = prankcall::Parser::Parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetLabel(inputNames[state.range(0)]);
    // 1,000 passes over a 60-byte text count as 60,000 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ReadJsonRapidJson(benchmark::State& state)
{
    const std::string& text = Input(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new document each pass, so no memory carries over from the last one.
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        if (document.HasParseError()) {
            state.SkipWithError("RapidJSON cannot read the input");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        benchmark::DoNotOptimize(document);
    }
    state.SetLabel(inputNames[state.range(0)]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

} // namespace

// Both ends are included: 0, 1, 2 and 3.
BENCHMARK(BM_ReadJson)->DenseRange(0, 3);
BENCHMARK(BM_ReadJsonRapidJson)->DenseRange(0, 3);

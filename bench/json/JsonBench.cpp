// The writer on the event maps the system sends to the native side (empty,
// one and three string entries, and two of non-ASCII text), beside
// nlohmann-json and RapidJSON writing the same maps, non-ASCII text as \u
// escapes as the bridge writes it. Every contender hands back a std::string,
// as the bridge needs one, except the last, which shows RapidJSON's best case.
#include "src/bridge/Serializer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes non-ASCII text as \u escapes.
using AsciiWriter = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::ASCII<>>;

// RapidJSON writes the escapes' hexadecimal digits in capitals.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

using EventData = std::vector<std::pair<std::string, std::string>>;

const EventData& Map(int entries)
{
    static const std::vector<EventData> maps = {
        {},
        { { "name", "SelectModeView" } },
        { { "name", "SelectModeView" }, { "count_call", "12" }, { "completed_level", "3" } },
        // Non-ASCII text, as a localised name or a chat line carries it.
        { { "name", "Cuộc gọi video" }, { "text", "Привет 👋" } },
    };
    // 0, 1 and 3 entries; 4 stands for the two entries of non-ASCII text.
    return maps.at(entries == 4 ? 3 : entries == 3 ? 2 : static_cast<std::size_t>(entries));
}

nlohmann::ordered_json ToNlohmann(const EventData& data)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [name, value] : data) {
        object[name] = value;
    }
    return object;
}

std::string WriteRapidJson(const EventData& data)
{
    rapidjson::StringBuffer buffer;
    AsciiWriter writer(buffer);
    writer.StartObject();
    for (const auto& [name, value] : data) {
        writer.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
        writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// All three must write the same text, or the comparison means nothing.
void CheckSameText(const EventData& data)
{
    const std::string ours = prankcall::Serializer::Serialize(data);
    if (ours != ToNlohmann(data).dump(-1, ' ', true) || !SameIgnoringCase(ours, WriteRapidJson(data))) {
        std::fprintf(stderr, "writers disagree on %s\n", ours.c_str());
        std::abort();
    }
}

void BM_Serializer(benchmark::State& state)
{
    const EventData& data = Map(static_cast<int>(state.range(0)));
    CheckSameText(data);
    for (auto _ : state) {
        std::string text = prankcall::Serializer::Serialize(data);
        benchmark::DoNotOptimize(text);
    }
}

// The nlohmann document is built once outside the loop: only dump is timed.
void BM_NlohmannDump(benchmark::State& state)
{
    const nlohmann::ordered_json object = ToNlohmann(Map(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        std::string text = object.dump(-1, ' ', true);
        benchmark::DoNotOptimize(text);
    }
}

// Building the nlohmann document from the map, as a caller holding the map
// would have to, and dumping it.
void BM_NlohmannBuildAndDump(benchmark::State& state)
{
    const EventData& data = Map(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string text = ToNlohmann(data).dump(-1, ' ', true);
        benchmark::DoNotOptimize(text);
    }
}

void BM_RapidJsonWriter(benchmark::State& state)
{
    const EventData& data = Map(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string text = WriteRapidJson(data);
        benchmark::DoNotOptimize(text);
    }
}

// RapidJSON at its best: one buffer and one writer kept across calls (the
// writer reset onto the emptied buffer) and the text left in the buffer,
// which the bridge could not do since it hands a std::string on.
void BM_RapidJsonWriterReusedBuffer(benchmark::State& state)
{
    const EventData& data = Map(static_cast<int>(state.range(0)));
    rapidjson::StringBuffer buffer;
    AsciiWriter writer(buffer);
    for (auto _ : state) {
        buffer.Clear();
        writer.Reset(buffer);
        writer.StartObject();
        for (const auto& [name, value] : data) {
            writer.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
            writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
        }
        writer.EndObject();
        benchmark::DoNotOptimize(buffer.GetString());
    }
}

} // namespace

BENCHMARK(BM_Serializer)->Arg(0)->Arg(1)->Arg(3)->Arg(4);
BENCHMARK(BM_NlohmannDump)->Arg(0)->Arg(1)->Arg(3)->Arg(4);
BENCHMARK(BM_NlohmannBuildAndDump)->Arg(0)->Arg(1)->Arg(3)->Arg(4);
BENCHMARK(BM_RapidJsonWriter)->Arg(0)->Arg(1)->Arg(3)->Arg(4);
BENCHMARK(BM_RapidJsonWriterReusedBuffer)->Arg(0)->Arg(1)->Arg(3)->Arg(4);

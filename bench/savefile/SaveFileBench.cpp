#include "host/savefile/SaveFile.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace savefile_bench {

// Shaped like the character save record: unlocked keys and use marks, plus a
// few scalars.
struct CharacterRecord {
    std::vector<int> gunIdUnlocked;
    std::map<int, bool> gunUsed;
    int openCount = 0;
    bool firstGameplay = false;
    std::string language = "English";
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(CharacterRecord, gunIdUnlocked, gunUsed, openCount, firstGameplay, language)

} // namespace savefile_bench

namespace {

using savefile_bench::CharacterRecord;

CharacterRecord MakeRecord()
{
    CharacterRecord record;
    for (int i = 0; i < 100; ++i) {
        record.gunIdUnlocked.push_back(i * 3 + 35);
        record.gunUsed[i * 2 + 35] = true;
    }
    record.openCount = 17;
    return record;
}

// A fresh data folder for the run, removed at the end.
class Folder {
public:
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "savefile-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        _path = pattern;
        host::SaveFile::SetDataFolder(_path);
    }
    ~Folder()
    {
        host::SaveFile::Drain();
        std::filesystem::remove_all(_path);
    }

private:
    std::filesystem::path _path;
};

// The calling thread's cost: copying the record into its JSON text and
// handing it to the writer.
void BM_SaveOnCallingThread(benchmark::State& state)
{
    Folder folder;
    CharacterRecord record = MakeRecord();
    for (auto _ : state) {
        ++record.openCount;
        host::SaveFile::Save("savegame.data", record);
    }
    state.counters["text_bytes"] = static_cast<double>(nlohmann::json(record).dump().size());
}
BENCHMARK(BM_SaveOnCallingThread);

// The same with a listener registered (the trace of the runner and the tests):
// the text is then made on the calling thread.
void BM_SaveOnCallingThreadWithListener(benchmark::State& state)
{
    Folder folder;
    const int listener = host::SaveFile::AddListener(
        [](const std::string&, const std::string& json) { benchmark::DoNotOptimize(json.size()); });
    CharacterRecord record = MakeRecord();
    for (auto _ : state) {
        ++record.openCount;
        host::SaveFile::Save("savegame.data", record);
    }
    host::SaveFile::RemoveListener(listener);
}
BENCHMARK(BM_SaveOnCallingThreadWithListener);

// The part of a save that copying the record alone costs.
void BM_CopyOnly(benchmark::State& state)
{
    CharacterRecord record = MakeRecord();
    for (auto _ : state) {
        ++record.openCount;
        CharacterRecord copy = record;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyOnly);

void BM_SerialiseOnly(benchmark::State& state)
{
    CharacterRecord record = MakeRecord();
    for (auto _ : state) {
        ++record.openCount;
        benchmark::DoNotOptimize(nlohmann::json(record).dump());
    }
}
BENCHMARK(BM_SerialiseOnly);

// The writer's throughput: one file saved 1,000 times in a row, until the
// last record is on disk.
void BM_ThousandSavesOfOneFileThenDrain(benchmark::State& state)
{
    Folder folder;
    CharacterRecord record = MakeRecord();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            ++record.openCount;
            host::SaveFile::Save("savegame.data", record);
        }
        host::SaveFile::Drain();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandSavesOfOneFileThenDrain)->Unit(benchmark::kMillisecond);

// One save fully written: the cost of a single atomic replace with its syncs.
void BM_OneSaveThenDrain(benchmark::State& state)
{
    Folder folder;
    CharacterRecord record = MakeRecord();
    for (auto _ : state) {
        ++record.openCount;
        host::SaveFile::Save("savegame.data", record);
        host::SaveFile::Drain();
    }
}
BENCHMARK(BM_OneSaveThenDrain)->Unit(benchmark::kMicrosecond);

} // namespace

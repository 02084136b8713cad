#include "host/engine/ProcessState.h"
#include "host/messaging/IMessageHub.h"
#include "host/messaging/MessageHub.h"
#include "host/resources/Resources.h"
#include "host/savefile/SaveFile.h"
#include "src/bridge/EditorBridge.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "src/core/UseGunEvent.h"
#include "src/data/CatalogueAssets.h"
#include "src/data/GunDataController.h"
#include "src/data/SaveGameData.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using prankcall::GameConstants;
using prankcall::SaveGameData;

// The character record of a long-used install: 100 unlocked keys and 100 use marks.
SaveGameData MakeRecord()
{
    SaveGameData record;
    for (int32_t i = 0; i < 100; ++i) {
        record.gunIdUnlocked.push_back(i * 3 + 35);
        (*record.gunUsed)[i * 2 + 1] = true;
    }
    return record;
}

// A fresh save folder for the run, removed at the end.
class Folder {
public:
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "data-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        _path = pattern;
        host::SaveFile::SetDataFolder(_path);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder()
    {
        host::SaveFile::Drain();
        host::ProcessState::ResetAll();
        std::filesystem::remove_all(_path);
    }

private:
    std::filesystem::path _path;
};

// The calling thread's cost of one save: the copy of the record and its
// hand-off to the background writer.
void BM_SaveGameDataOnCallingThread(benchmark::State& state)
{
    Folder folder;
    SaveGameData record = MakeRecord();
    for (auto _ : state) {
        record.gunIdUnlocked.back() ^= 1;
        host::SaveFile::Save(GameConstants::SAVE_GAME_FILE_PATH, record);
    }
    state.counters["text_bytes"] = static_cast<double>(host::SaveFile::Text(record).size());
}
BENCHMARK(BM_SaveGameDataOnCallingThread);

// The same save as the character service makes it for a use mark, under its
// lock, on a service whose record holds 100 unlocks and 100 marks.
void BM_UseMarkOnCallingThread(benchmark::State& state)
{
    Folder folder;
    host::Resources::SetDataRoot(PRANKCALL_ASSETS_DIR);
    prankcall::RegisterCatalogueAssets();
    prankcall::ServiceLocator::Instance().Register<host::IMessageHub>(std::make_shared<host::MessageHub>());
    prankcall::GameSingleton::SetServiceSetup(
        [](prankcall::GameSingleton& root) { root.nativeBridge = std::make_unique<prankcall::EditorBridge>(); });
    prankcall::GameSingleton::Instance();
    host::SaveFile::Save(GameConstants::SAVE_GAME_FILE_PATH, MakeRecord());
    auto characters = std::make_unique<prankcall::GunDataController>();
    characters->Start();
    if (!characters->IsGunUsed(prankcall::SoundType::FAKECALLVIDEO, 1)) {
        state.SkipWithError("the record did not load");
        return;
    }
    prankcall::UseGunEvent mark { host::Ref<host::Object> {} };
    mark.FakeType = prankcall::SoundType::FAKECALLVIDEO;
    mark.fakeId = 1;
    for (auto _ : state) {
        characters->OnUseGun(mark);
    }
}
BENCHMARK(BM_UseMarkOnCallingThread);

// A record with `marks` use marks and as many unlocked keys.
SaveGameData MakeRecordWithMarks(int32_t marks)
{
    SaveGameData record;
    for (int32_t i = 0; i < marks; ++i) {
        record.gunIdUnlocked.push_back(i * 3 + 35);
        (*record.gunUsed)[i * 2 + 1] = true;
    }
    return record;
}

// The fastest writer of the same text: RapidJSON writing the fields straight
// from the record into a buffer kept across calls.
std::string RapidJsonText(const SaveGameData& record, rapidjson::StringBuffer& buffer)
{
    buffer.Clear();
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("gunIdUnlocked");
    writer.StartArray();
    for (const int32_t key : record.gunIdUnlocked) {
        writer.Int(key);
    }
    writer.EndArray();
    writer.Key("gunUsed");
    writer.StartObject();
    for (const auto& [key, used] : *record.gunUsed) {
        const std::string name = std::to_string(key);
        writer.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
        writer.Bool(used);
    }
    writer.EndObject();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The background writer's share of a save: the record's text. Linear in the
// marks: 100, 1,000 and 10,000 show the slope.
void BM_SaveText(benchmark::State& state)
{
    const SaveGameData record = MakeRecordWithMarks(static_cast<int32_t>(state.range(0)));
    rapidjson::StringBuffer buffer;
    if (host::SaveFile::Text(record) != RapidJsonText(record, buffer)) {
        throw std::logic_error("the two writers disagree on the save text");
    }
    for (auto _ : state) {
        std::string text = host::SaveFile::Text(record);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SaveText)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SaveTextRapidJson(benchmark::State& state)
{
    const SaveGameData record = MakeRecordWithMarks(static_cast<int32_t>(state.range(0)));
    rapidjson::StringBuffer buffer;
    for (auto _ : state) {
        std::string text = RapidJsonText(record, buffer);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SaveTextRapidJson)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A record load as the character service makes it at its start: the file
// read, its JSON and the record, for the long-used record of 100 unlocks and
// 100 marks.
void BM_LoadSaveGameData(benchmark::State& state)
{
    Folder folder;
    const SaveGameData saved = MakeRecord();
    host::SaveFile::Save(GameConstants::SAVE_GAME_FILE_PATH, saved);
    host::SaveFile::Drain();
    if (host::SaveFile::Load<SaveGameData>(GameConstants::SAVE_GAME_FILE_PATH) != saved) {
        throw std::logic_error("the record does not load as saved");
    }
    for (auto _ : state) {
        SaveGameData record = host::SaveFile::Load<SaveGameData>(GameConstants::SAVE_GAME_FILE_PATH);
        benchmark::DoNotOptimize(record);
    }
    state.counters["file_bytes"] = static_cast<double>(host::SaveFile::Text(saved).size());
}
BENCHMARK(BM_LoadSaveGameData)->Unit(benchmark::kMicrosecond);

// The load's share after the file read: the record read straight from its
// text in memory.
void BM_ReadSaveGameDataText(benchmark::State& state)
{
    const SaveGameData saved = MakeRecord();
    const std::string text = host::SaveFile::Text(saved);
    SaveGameData record;
    if (!ReadSaveText(text, record) || record != saved) {
        throw std::logic_error("the record does not read straight as saved");
    }
    for (auto _ : state) {
        SaveGameData read;
        benchmark::DoNotOptimize(ReadSaveText(text, read));
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ReadSaveGameDataText)->Unit(benchmark::kMicrosecond);

// The peer: RapidJSON parsing the same text, already in memory.
void BM_LoadSaveGameDataRapidJsonParse(benchmark::State& state)
{
    const std::string text = host::SaveFile::Text(MakeRecord());
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_LoadSaveGameDataRapidJsonParse)->Unit(benchmark::kMicrosecond);

// The part of a save that copying the record alone costs.
void BM_CopySaveGameData(benchmark::State& state)
{
    SaveGameData record = MakeRecord();
    for (auto _ : state) {
        SaveGameData copy = record;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopySaveGameData);

} // namespace

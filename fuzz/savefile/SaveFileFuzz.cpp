// Feeds bytes as the content of each data service's save file, and of the
// notification scheduler's, to the load of its record. The load may only give
// a record, nothing, or a host::SaveFileError; any other outcome (another
// exception, a sanitizer report) is a finding. A record that loads must write
// and read back equal. The same bytes as the language file may only leave a
// language the terms have.
#include "host/engine/Log.h"
#include "host/localization/Localization.h"
#include "host/savefile/SaveFile.h"
#include "src/bridge/NotificationLocalData.h"
#include "src/core/GameConstants.h"
#include "src/data/AnalyticData.h"
#include "src/data/BackgroundRecords.h"
#include "src/data/LocalRecordFile.h"
#include "src/data/SaveGameData.h"
#include "src/data/SettingData.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace {

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "savefile-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        host::SaveFile::SetDataFolder(pattern);
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void Write(std::string_view file, const uint8_t* data, size_t size)
{
    std::ofstream out(Folder() / file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

template<class T> void ExpectReadBack(std::string_view file, const std::optional<T>& record)
{
    if (record && nlohmann::json::parse(host::SaveFile::Text(*record)).template get<T>() != *record) {
        std::fprintf(stderr, "%s does not read back as it was written\n", std::string(file).c_str());
        std::abort();
    }
}

template<class T> void LoadAs(std::string_view file, const uint8_t* data, size_t size)
{
    Write(file, data, size);
    std::optional<T> record;
    try {
        record = prankcall::LoadLocalRecord<T>(file);
    } catch (const host::SaveFileError&) {
        return;
    }
    ExpectReadBack(file, record);
}

// The scheduler loads its record directly: there a file holding null is
// unreadable too.
void LoadNotificationRecord(const uint8_t* data, size_t size)
{
    constexpr std::string_view file = "notification.dat";
    Write(file, data, size);
    std::optional<prankcall::NotificationLocalData> record;
    try {
        record = host::SaveFile::Load<prankcall::NotificationLocalData>(file);
    } catch (const host::SaveFileError&) {
        return;
    }
    ExpectReadBack(file, record);
}

void RestoreLanguage(const uint8_t* data, size_t size)
{
    Write(host::Localization::LANGUAGE_FILE, data, size);
    host::Localization& localization = host::Localization::Instance();
    localization.Reset();
    localization.LoadTerms(R"({"languages": [{"name": "English"}, {"name": "Vietnamese"}], "terms": {}})", "terms");
    localization.RestorePickedLanguage();
    if (!localization.HasLanguage(localization.CurrentLanguage())) {
        std::fprintf(stderr, "the language file left the language \"%s\"\n", localization.CurrentLanguage().c_str());
        std::abort();
    }
    // Its error lines would pile up over the run.
    host::Log::Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using prankcall::GameConstants;
    LoadAs<prankcall::SettingData>(GameConstants::SETTING_FILE_PATH, data, size);
    LoadAs<prankcall::SaveGameData>(GameConstants::SAVE_GAME_FILE_PATH, data, size);
    LoadAs<prankcall::AnalyticData>(GameConstants::ANALYTIC_DATA_FILE_PATH, data, size);
    LoadAs<prankcall::BgLocalData>(GameConstants::BACKGROUND_FILE_PATH, data, size);
    LoadNotificationRecord(data, size);
    RestoreLanguage(data, size);
    return 0;
}

#pragma once

#include "tests/support/BrokerSpy.h"

#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"
#include "host/messaging/IMessageHub.h"
#include "host/messaging/MessageBroker.h"
#include "host/messaging/MessageHub.h"
#include "host/messaging/Subscription.h"
#include "host/resources/Resources.h"
#include "host/savefile/SaveFile.h"
#include "src/bridge/AnalyticHelper.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "src/data/CatalogueAssets.h"
#include "tests/support/DataFolderTest.h"
#include "tests/support/HostTest.h"
#include "tests/support/bridge/RecordingBridge.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace data_test {

using testing_support::RecordingBridge;

using testing_support::BrokerSpy;

// A small character catalogue. Video calls by position: 0 id 1 free, 1 id 2
// free, 2 id 3 free, 3 id 4 locked, 4 an ad tile (id 13), 5 id 5 free. Chats:
// 0 id 1 free, 1 id 2 locked, 2 an ad tile (id 21).
inline nlohmann::json TestSoundDatabase()
{
    const auto entry = [](int id, const char* type, bool unlock) {
        return nlohmann::json { { "id", id }, { "type", type }, { "player", "Grinch" },
            { "name", std::string(type) + " " + std::to_string(id) }, { "unlock", unlock },
            { "iconBtn", "Sprites/icon_" + std::to_string(id) }, { "iconCartoon", "" }, { "haveCartoon", false } };
    };
    return { { "fakeVideoCallData",
                 { entry(1, "FAKECALLVIDEO", true), entry(2, "FAKECALLVIDEO", true), entry(3, "FAKECALLVIDEO", true),
                     entry(4, "FAKECALLVIDEO", false), entry(13, "ADS", true), entry(5, "FAKECALLVIDEO", true) } },
        { "fakeMessageData",
            { entry(1, "FAKEMESSAGE", true), entry(2, "FAKEMESSAGE", false), entry(21, "ADS", true) } } };
}

inline nlohmann::json TestModeSoundData()
{
    return { { "modeSounds",
        { { { "id", 0 }, { "soundType", "FAKECALLVIDEO" }, { "visual", "v0" }, { "bgSprite", "b0" },
              { "name", "call" } },
            { { "id", -1 }, { "soundType", "ADS" }, { "visual", "v1" }, { "bgSprite", "b1" }, { "name", "ad" } } } } };
}

// Backgrounds 0 and 1 free, 2, 3 and 4 locked; id 3 appears twice.
inline nlohmann::json TestBackgroundDatabase()
{
    const auto entry = [](int id, bool free, const char* sprite) {
        return nlohmann::json { { "id", id }, { "isUnlock", free }, { "sprite", sprite }, { "UISprite", "ui" } };
    };
    return { { "data",
        { entry(0, true, "bg0"), entry(1, true, "bg1"), entry(2, false, "bg2"), entry(3, false, "bg3 first"),
            entry(4, false, "bg4"), entry(3, false, "bg3 second") } } };
}

// Every test runs the data services against a fresh save folder, a data root
// holding the test catalogues, a hub, AnalyticHelper and a root object with a
// recording bridge. Restart() ends the "process" and starts the next one on
// the same folders, as a relaunch of the app.
class DataTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string pattern = (std::filesystem::temp_directory_path()
            / (std::string("prankcall-data-") + test->test_suite_name() + "-XXXXXX"))
                                  .string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            FAIL() << "cannot make a temporary folder";
        }
        _root = pattern;
        _saveFolder = _root / "save";
        _dataRoot = _root / "assets";
        std::filesystem::create_directories(_dataRoot / "Database");
        WriteCatalogue("SoundDatabase", TestSoundDatabase());
        WriteCatalogue("ModeSoundData", TestModeSoundData());
        WriteCatalogue("BackgroundDatabase", TestBackgroundDatabase());
        bridge = std::make_shared<RecordingBridge::State>();
        Launch();
    }

    void TearDown() override
    {
        EndProcess();
        HostTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }

    // Ends this run and starts the next: every process-wide state is reset,
    // the files and the remote values stay.
    void Restart()
    {
        EndProcess();
        host::ProcessState::ResetAll();
        bridge->calls.clear();
        Launch();
    }

    // The catalogues come from the shipped assets instead of the test's.
    void UseDataRoot(const std::filesystem::path& root) { host::Resources::SetDataRoot(root); }

    void WriteCatalogue(const std::string& name, const nlohmann::json& json) const
    {
        std::ofstream(_dataRoot / "Database" / (name + ".json")) << json.dump(2);
    }

    void RemoveCatalogue(const std::string& name) const
    {
        std::filesystem::remove(_dataRoot / "Database" / (name + ".json"));
    }

    void WriteSaveFile(const std::string& name, const std::string& text) const
    {
        host::SaveFile::Drain();
        std::ofstream(_saveFolder / name, std::ios::binary) << text;
    }

    bool SaveFileExists(const std::string& name) const
    {
        host::SaveFile::Drain();
        return std::filesystem::exists(_saveFolder / name);
    }

    std::string SaveFileText(const std::string& name) const
    {
        host::SaveFile::Drain();
        std::ifstream in(_saveFolder / name, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    // The file as any JSON reader sees it, fields in the file's order.
    nlohmann::ordered_json SaveFileJson(const std::string& name) const
    {
        return nlohmann::ordered_json::parse(SaveFileText(name));
    }

    // The file's content, fields in any order.
    nlohmann::json SaveFileValue(const std::string& name) const { return nlohmann::json::parse(SaveFileText(name)); }

    // How many saves of the file this run has made.
    int Writes(const std::string& name) const
    {
        std::lock_guard lock(_saves->mutex);
        int count = 0;
        for (const auto& save : _saves->names) {
            count += save == name ? 1 : 0;
        }
        return count;
    }

    static int ErrorLinesStartingWith(const std::string& prefix)
    {
        int count = 0;
        for (const auto& line : host::Log::Lines()) {
            count += line.level == host::LogLevel::Error && line.text.starts_with(prefix) ? 1 : 0;
        }
        return count;
    }

    static int LinesAt(host::LogLevel level, const std::string& text)
    {
        int count = 0;
        for (const auto& line : host::Log::Lines()) {
            count += line.level == level && line.text == text ? 1 : 0;
        }
        return count;
    }

    static host::IMessageHub& Hub() { return *prankcall::ServiceLocator::Instance().Resolve<host::IMessageHub>(); }

    // Set before the first Launch by tests that save thousands of times.
    bool recordSaves = true;
    std::shared_ptr<RecordingBridge::State> bridge;

private:
    struct Saves {
        std::mutex mutex;
        std::vector<std::string> names;
    };

    void Launch()
    {
        host::SaveFile::SetDataFolder(_saveFolder);
        host::Resources::SetDataRoot(_dataRoot);
        prankcall::RegisterCatalogueAssets();
        prankcall::ServiceLocator::Instance().Register<host::IMessageHub>(std::make_shared<host::MessageHub>());
        prankcall::ServiceLocator::Instance().Register<prankcall::AnalyticHelper>(
            std::make_shared<prankcall::AnalyticHelper>());
        prankcall::GameSingleton::SetServiceSetup([log = bridge](prankcall::GameSingleton& root) {
            root.nativeBridge = std::make_unique<RecordingBridge>(log);
        });
        prankcall::GameSingleton::Instance();
        _saves = std::make_shared<Saves>();
        if (recordSaves) {
            // Called on the saving thread, which may be the hub's worker.
            host::SaveFile::AddListener([saves = _saves](const std::string& name, const std::string&) {
                std::lock_guard lock(saves->mutex);
                saves->names.push_back(name);
            });
        }
    }

    static void EndProcess() { testing_support::SettleSaves(); }

    std::filesystem::path _root;
    std::filesystem::path _saveFolder;
    std::filesystem::path _dataRoot;
    std::shared_ptr<Saves> _saves;
};

} // namespace data_test

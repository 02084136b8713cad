/*
 * Gives the save file tests a temporary data folder of their own, a sample record and direct
 * access to the disk. SetUp creates the folder and makes it SaveFile's data folder; TearDown
 * deletes it after the base class has finished. The raw helpers bypass SaveFile, so a test must
 * call Drain before it reads back a save with them.
 */
#pragma once

#include "host/savefile/DataFolderLock.h"
#include "host/savefile/SaveFile.h"
#include "tests/support/HostTest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace savefile_tests {

// Every data folder in use holds its lock file.
inline const std::string kLock { host::DataFolderLock::kFileName };

// The fields cover a number, a string, an array and an object in JSON.
struct Progress {
    int counter = 0;
    std::string payload;
    std::vector<int> unlocked;
    std::map<std::string, bool> flags;

    bool operator==(const Progress&) const = default;
};

// The field names become the JSON keys, and each key must be present on reading, so a partial
// record fails to load.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Progress, counter, payload, unlocked, flags)

// A fresh data folder per test, set as the library's folder.
class SaveFileTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "savefile-test-XXXXXX").string();
        // mkdtemp writes the real name over the X's, so it needs a buffer it can change.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        host::SaveFile::SetDataFolder(_folder);
    }

    void TearDown() override
    {
        HostTest::TearDown();
        // A test may have taken rights away from the folder, and without them its contents could
        // not be deleted.
        std::filesystem::permissions(_folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        std::filesystem::remove_all(_folder);
    }

    const std::filesystem::path& Folder() const { return _folder; }

    // The file as it is on disk, without waiting for the writer.
    std::string ReadRaw(const std::string& name) const
    {
        // A missing file gives an empty string, not an error.
        std::ifstream in(_folder / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void WriteRaw(const std::string& name, const std::string& text) const
    {
        std::ofstream out(_folder / name, std::ios::binary | std::ios::trunc);
        out << text;
    }

    std::vector<std::string> FileNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(_folder)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified; sorting lets tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    static Progress MakeProgress(int counter)
    {
        Progress progress;
        progress.counter = counter;
        // The same counter always gives the same record: 4 gives "eeee", unlocked 40 to 43 and
        // even set to true. A negative remainder would turn into a huge length here.
        progress.payload = std::string(static_cast<std::size_t>(counter % 97), static_cast<char>('a' + counter % 26));
        for (int i = 0; i < counter % 7; ++i) {
            progress.unlocked.push_back(counter * 10 + i);
        }
        progress.flags["even"] = counter % 2 == 0;
        return progress;
    }

private:
    std::filesystem::path _folder;
};

} // namespace savefile_tests

/*
 * Checks that `SaveFile` stores records as JSON files and reads them back, and how it behaves when
 * either fails. A save copies its record and is written by a background writer, so tests call
 * `Drain` or reset the process state before they look at the folder directly; reads through
 * `SaveFile` need no such wait. Failed reads throw to the caller, whereas failed writes are logged
 * as warnings and dropped. The folder and the listeners are shared static state, which a reset
 * clears.
 */
#include "tests/host/savefile/SaveFileFixture.h"

#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"

#include <gmock/gmock.h>

#include <functional>

#include <sys/stat.h>

namespace savefile_tests {
namespace {

using host::SaveFile;
using host::SaveFileError;
using testing::HasSubstr;

TEST_F(SaveFileTest, RoundTripStoresTheRecordAsJsonText)
{
    Progress progress;
    progress.counter = 42;
    // The quote must be escaped in JSON and the two bytes form one UTF-8 character, so both have
    // to survive the trip through text.
    progress.payload = "quote \" and unicode \xC3\xA9";
    progress.unlocked = { 3, 1, 2 };
    progress.flags = { { "sound", true }, { "flash", false } };

    EXPECT_FALSE(SaveFile::Exists("setting.data"));
    SaveFile::Save("setting.data", progress);

    // There is no `Drain` in between: a save counts as present from the moment the call returns.
    EXPECT_TRUE(SaveFile::Exists("setting.data"));
    EXPECT_EQ(SaveFile::Load<Progress>("setting.data"), progress);
    EXPECT_EQ(nlohmann::json::parse(ReadRaw("setting.data")), nlohmann::json(progress));
    EXPECT_EQ(FileNames(), (std::vector<std::string> { kLock, "setting.data" }));
}

TEST_F(SaveFileTest, ReadsSeeTheLatestSaveOfTheFile)
{
    // Fifty saves may still be waiting when the load comes. It must give the fiftieth, not
    // whichever version has reached the disk.
    for (int counter = 1; counter <= 50; ++counter) {
        SaveFile::Save("savegame.data", MakeProgress(counter));
    }
    EXPECT_EQ(SaveFile::Load<Progress>("savegame.data"), MakeProgress(50));

    SaveFile::Save("savegame.data", MakeProgress(7));
    EXPECT_EQ(SaveFile::LoadJson("savegame.data").at("counter"), 7);
}

TEST_F(SaveFileTest, DrainPutsEverySaveIssuedBeforeItOnDisk)
{
    for (int round = 1; round <= 20; ++round) {
        for (int file = 0; file < 5; ++file) {
            SaveFile::Save("file" + std::to_string(file) + ".data", MakeProgress(round * 10 + file));
        }
    }
    // `ReadRaw` looks at the file itself, so the saves have to be written out first.
    SaveFile::Drain();

    for (int file = 0; file < 5; ++file) {
        const std::string name = "file" + std::to_string(file) + ".data";
        // The last round decides: in round 20, file 3 got 20 * 10 + 3 = 203, which is 200 + file.
        EXPECT_EQ(nlohmann::json::parse(ReadRaw(name)), nlohmann::json(MakeProgress(200 + file))) << name;
    }
}

TEST_F(SaveFileTest, ResetWritesWhatIsQueuedThenForgetsTheFolder)
{
    int heard = 0;
    SaveFile::AddListener([&](const std::string&, const std::string&) { ++heard; });
    SaveFile::Save("analytic.data", MakeProgress(3));

    // The reset must write the queued save before it drops the folder, or the record would be
    // lost.
    host::ProcessState::ResetAll();

    EXPECT_EQ(nlohmann::json::parse(ReadRaw("analytic.data")), nlohmann::json(MakeProgress(3)));
    EXPECT_TRUE(SaveFile::DataFolder().empty());
    // Without a folder these calls are misuse and raise a logic error; they do not report a
    // missing file.
    EXPECT_THROW(SaveFile::Save("analytic.data", MakeProgress(4)), std::logic_error);
    EXPECT_THROW(SaveFile::Exists("analytic.data"), std::logic_error);
    EXPECT_THROW(SaveFile::Load<Progress>("analytic.data"), std::logic_error);

    SaveFile::SetDataFolder(Folder());
    SaveFile::Save("analytic.data", MakeProgress(5));
    // Three saves were attempted, but the count stays at 1: the second threw, and the third came
    // after the reset had dropped the listener.
    EXPECT_EQ(heard, 1);
}

// One way a load can fail: how to prepare the file, and a piece of the message that must result.
struct LoadErrorCase {
    const char* label;
    const char* content; // nullptr: no file; "<dir>": a folder in the file's place
    const char* expected;
};

// GoogleTest finds this by argument lookup and prints the label; otherwise it would dump the
// struct's bytes.
void PrintTo(const LoadErrorCase& c, std::ostream* out)
{
    *out << c.label;
}

class SaveFileLoadErrorTest : public SaveFileTest, public testing::WithParamInterface<LoadErrorCase> { };

TEST_P(SaveFileLoadErrorTest, RaisesSaveFileErrorNamingTheFile)
{
    const LoadErrorCase& c = GetParam();
    const std::string name = "savegame.data";
    // The null check has to come first, since a `std::string` cannot be built from a null pointer.
    if (c.content == nullptr) {
        // No file.
    } else if (std::string(c.content) == "<dir>") {
        std::filesystem::create_directory(Folder() / name);
    } else {
        WriteRaw(name, c.content);
    }

    try {
        SaveFile::Load<Progress>(name);
        FAIL() << "no error for " << c.label;
    } catch (const SaveFileError& error) {
        // The error carries the bare file name for code, while its message quotes the name and
        // also gives the full path for a reader of the log.
        EXPECT_EQ(error.File(), name);
        EXPECT_THAT(error.what(), HasSubstr("\"savegame.data\""));
        EXPECT_THAT(error.what(), HasSubstr((Folder() / name).string()));
        EXPECT_THAT(error.what(), HasSubstr(c.expected));
    }
}

// The cases fall into three stages: the entry is no readable file, its text does not parse, or it
// parses but does not fit `Progress`. In the last stage the parser library's own error is passed
// on: 403 for the absent "flags" key, 302 for a "counter" that is a string.
INSTANTIATE_TEST_SUITE_P(Cases, SaveFileLoadErrorTest,
    testing::Values(LoadErrorCase { "missing", nullptr, "does not exist" },
        LoadErrorCase { "folder", "<dir>", "is not a regular file" },
        LoadErrorCase { "empty", "", "is not valid JSON" },
        LoadErrorCase { "truncated", R"({"counter": 4, "payload": "ab)", "is not valid JSON" },
        LoadErrorCase { "garbage", "\x01\x02garbage", "is not valid JSON" },
        LoadErrorCase { "trailing", R"({"counter":1} x)", "is not valid JSON" },
        LoadErrorCase { "null", "null", "does not hold a record of the expected shape" },
        LoadErrorCase { "array", "[1, 2]", "does not hold a record of the expected shape" },
        LoadErrorCase { "missing field", R"({"counter": 1, "payload": "", "unlocked": []})",
            "does not hold a record of the expected shape: [json.exception.out_of_range.403]" },
        LoadErrorCase { "wrong type", R"({"counter": "1", "payload": "", "unlocked": [], "flags": {}})",
            "does not hold a record of the expected shape: [json.exception.type_error.302]" }),
    [](const testing::TestParamInfo<LoadErrorCase>& param) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "missing
        // field" becomes "missing_field".
        std::string label = param.param.label;
        std::replace(label.begin(), label.end(), ' ', '_');
        return label;
    });

TEST_F(SaveFileTest, ExistsIsFalseForAFolderInTheFilesPlace)
{
    std::filesystem::create_directory(Folder() / "bg.data");
    // A folder counts as no file here and does not throw, although loading from it is an error.
    EXPECT_FALSE(SaveFile::Exists("bg.data"));
}

TEST_F(SaveFileTest, AnEntryThatIsNoFileNorFolderIsUnreadableAndLeftAsItIs)
{
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        // The type of the entry itself. The device is reached through a link, so its type is a
        // symlink even though the message calls it a device.
        std::filesystem::file_type type;
    };
    const Case cases[] = {
        { "a named pipe", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
            std::filesystem::file_type::fifo },
        { "a device", [](const auto& path) { std::filesystem::create_symlink("/dev/null", path); },
            std::filesystem::file_type::symlink },
        { "a symbolic link to nothing", [](const auto& path) { std::filesystem::create_symlink("nowhere", path); },
            std::filesystem::file_type::symlink },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The warning count below is meant for this round alone.
        host::Log::Clear();
        const auto path = Folder() / "notification.dat";
        c.make(path);

        try {
            // Neither answer would be right: false would invite writing over the entry, true would
            // promise a readable file. So the call throws.
            SaveFile::Exists("notification.dat");
            ADD_FAILURE() << c.what << " was taken for a file or for none";
        } catch (const host::SaveFileReadError& error) {
            EXPECT_THAT(error.what(), HasSubstr(path.string() + ") is " + c.what + ", not a regular file"));
            EXPECT_THAT(error.what(), HasSubstr("left as it is"));
        }
        // The save itself does not throw. The writer finds the entry later and reports it as the
        // one warning expected below.
        SaveFile::Save("notification.dat", MakeProgress(1));
        SaveFile::Drain();

        const auto warnings = LogTexts(host::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1U);
        EXPECT_THAT(warnings[0], HasSubstr("was not written"));
        EXPECT_THAT(warnings[0], HasSubstr("left as it is"));
        // Looks at the entry without following it, to show that the save did not replace it with a
        // regular file.
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), c.type);
        EXPECT_EQ(FileNames(), (std::vector<std::string> { kLock, "notification.dat" }));
        std::filesystem::remove(path);
    }
    // A link to a file is read and written as that file's place.
    WriteRaw("elsewhere", SaveFile::Text(MakeProgress(2)));
    // A relative target is resolved from the link's own folder, so this points to the file just
    // written.
    std::filesystem::create_symlink("elsewhere", Folder() / "notification.dat");
    EXPECT_TRUE(SaveFile::Exists("notification.dat"));
    EXPECT_EQ(SaveFile::Load<Progress>("notification.dat"), MakeProgress(2));
    SaveFile::Save("notification.dat", MakeProgress(3));
    EXPECT_EQ(SaveFile::Load<Progress>("notification.dat"), MakeProgress(3));
}

TEST_F(SaveFileTest, FailedWriteIsDroppedWithAWarningAndTheNextSaveWritesTheWholeRecord)
{
    // Runs as root in CI, so permissions cannot make the write fail; a folder
    // where the file should be makes the rename fail instead.
    std::filesystem::create_directory(Folder() / "setting.data");
    SaveFile::Save("setting.data", MakeProgress(1));
    // A second save, to another file, shows that a failed write does not stop the writer.
    SaveFile::Save("other.data", MakeProgress(2));
    SaveFile::Drain();

    const auto warnings = LogTexts(host::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_THAT(warnings[0], HasSubstr("\"setting.data\""));
    EXPECT_THAT(warnings[0], HasSubstr("was not written"));
    // No temporary file of the failed write remains, and the folder that blocked it is untouched.
    EXPECT_EQ(FileNames(), (std::vector<std::string> { kLock, "other.data", "setting.data" }));
    EXPECT_TRUE(std::filesystem::is_directory(Folder() / "setting.data"));
    EXPECT_EQ(SaveFile::Load<Progress>("other.data"), MakeProgress(2));

    std::filesystem::remove(Folder() / "setting.data");
    SaveFile::Save("setting.data", MakeProgress(5));
    EXPECT_EQ(SaveFile::Load<Progress>("setting.data"), MakeProgress(5));
    // Still the one warning from before: the dropped record is not retried, and the new save went
    // through.
    EXPECT_EQ(host::Log::Count(host::LogLevel::Warning), 1U);
}

TEST_F(SaveFileTest, SaveCopiesTheRecordAtTheMomentOfTheCall)
{
    Progress live = MakeProgress(1);
    SaveFile::Save("setting.data", live);
    // These changes come before the `Drain`, while the writer may still hold the save. Had it kept
    // a reference, the new counter, the longer payload or the longer list could reach the file.
    live.counter = 2;
    live.payload.assign(5000, 'z');
    live.unlocked.assign(100, 7);
    SaveFile::Drain();

    EXPECT_EQ(SaveFile::Load<Progress>("setting.data"), MakeProgress(1));
}

// With a listener the text is made on the calling thread, without one on the
// writer: both drop the record with a warning and leave the old file.
class SaveFileUnwritableTest : public SaveFileTest, public testing::WithParamInterface<bool> { };

TEST_P(SaveFileUnwritableTest, RecordThatCannotBeWrittenAsJsonIsDroppedWithAWarning)
{
    int heard = 0;
    if (GetParam()) {
        SaveFile::AddListener([&](const std::string&, const std::string&) { ++heard; });
    }
    Progress progress = MakeProgress(1);
    SaveFile::Save("setting.data", progress);
    SaveFile::Drain();
    // 0xFF cannot occur in UTF-8, and the JSON library throws when it writes out such a string.
    progress.payload = "\xFF\xFE not UTF-8";

    // The caller must see no exception, even with a listener, when the text is made inside this
    // very call.
    EXPECT_NO_THROW(SaveFile::Save("setting.data", progress));
    SaveFile::Drain();

    EXPECT_EQ(SaveFile::Load<Progress>("setting.data"), MakeProgress(1));
    EXPECT_EQ(FileNames(), (std::vector<std::string> { kLock, "setting.data" }));
    const auto warnings = LogTexts(host::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_THAT(warnings[0], HasSubstr("\"setting.data\""));
    EXPECT_THAT(warnings[0], HasSubstr("was not written"));
    EXPECT_THAT(warnings[0], HasSubstr("invalid UTF-8"));
    // The listener heard the good save only; for the bad one there was no text to pass on.
    EXPECT_EQ(heard, GetParam() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Listener, SaveFileUnwritableTest, testing::Bool(),
    [](const testing::TestParamInfo<bool>& param) { return param.param ? "WithListener" : "WithoutListener"; });

TEST_F(SaveFileTest, StartRemovesTemporaryFilesLeftByInterruptedWrites)
{
    WriteRaw("setting.data", nlohmann::json(MakeProgress(1)).dump());
    // Two files with the temporary suffix, one cut off and one empty, should go. The text file and
    // a folder that merely bears the suffix should stay.
    WriteRaw("setting.data.savetmp", R"({"counter": 2, "pay)");
    WriteRaw("savegame.data.savetmp", "");
    WriteRaw("notes.txt", "kept");
    std::filesystem::create_directory(Folder() / "kept.savetmp");

    // Setting the folder again, even the same one, runs the clean-up that a start would run.
    SaveFile::SetDataFolder(Folder());

    EXPECT_EQ(FileNames(), (std::vector<std::string> { kLock, "kept.savetmp", "notes.txt", "setting.data" }));
    EXPECT_EQ(SaveFile::Load<Progress>("setting.data"), MakeProgress(1));
    // The count is 2 because the folder named like a temporary file is not included.
    EXPECT_TRUE(host::Log::Contains("Removed 2 temporary save file(s)"));
}

TEST_F(SaveFileTest, WriteLeavesNoTemporaryFileBehind)
{
    for (int counter = 0; counter < 20; ++counter) {
        SaveFile::Save("setting.data", MakeProgress(counter));
    }
    SaveFile::Drain();
    EXPECT_EQ(FileNames(), (std::vector<std::string> { kLock, "setting.data" }));
}

TEST_F(SaveFileTest, DataFolderIsCreatedAndKeptAbsolute)
{
    // Two missing levels, so the parent has to be created as well.
    const std::filesystem::path nested = Folder() / "a" / "b";
    SaveFile::SetDataFolder(nested);
    EXPECT_EQ(SaveFile::DataFolder(), nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));

    const auto previous = std::filesystem::current_path();
    // The relative name must be resolved during the call. The working directory is put back before
    // the check, so a path resolved later would land elsewhere; it also applies to the whole
    // process and must not leak into other tests.
    std::filesystem::current_path(Folder());
    SaveFile::SetDataFolder("relative");
    std::filesystem::current_path(previous);
    EXPECT_EQ(SaveFile::DataFolder(), Folder() / "relative");

    SaveFile::Save("setting.data", MakeProgress(9));
    SaveFile::Drain();
    EXPECT_TRUE(std::filesystem::is_regular_file(Folder() / "relative" / "setting.data"));
}

TEST_F(SaveFileTest, DataFolderThatIsAFileIsRefused)
{
    WriteRaw("plain", "x");
    EXPECT_THROW(SaveFile::SetDataFolder(Folder() / "plain"), std::exception);
    EXPECT_THROW(SaveFile::SetDataFolder(""), std::invalid_argument);
    // Neither refused call may disturb the folder already in use.
    EXPECT_EQ(SaveFile::DataFolder(), Folder());
}

TEST_F(SaveFileTest, SavesIssuedBeforeAFolderChangeLandInTheirOwnFolder)
{
    SaveFile::Save("setting.data", MakeProgress(1));
    // The first save may still be queued here. It belongs to the folder that was set when it was
    // issued, so counter 1 goes to the old folder and 2 to the new one.
    SaveFile::SetDataFolder(Folder() / "second");
    SaveFile::Save("setting.data", MakeProgress(2));
    SaveFile::Drain();

    EXPECT_EQ(nlohmann::json::parse(ReadRaw("setting.data")).at("counter"), 1);
    EXPECT_EQ(SaveFile::Load<Progress>("setting.data"), MakeProgress(2));
}

TEST_F(SaveFileTest, FileNamesMustBePlain)
{
    // These names are empty, lead out of the folder or into another one, or are reserved. A save
    // ending in ".savetmp", for one, would be deleted as a leftover at the next start.
    for (const char* name :
        { "", ".", "..", "../escape.data", "sub/file.data", "/abs.data", "file.data.savetmp", ".lock" }) {
        // The name is checked in the call itself, so the caller gets the exception and nothing is
        // left for the writer to warn about.
        EXPECT_THROW(SaveFile::Save(name, MakeProgress(1)), std::invalid_argument) << name;
        EXPECT_THROW(SaveFile::Exists(name), std::invalid_argument) << name;
        EXPECT_THROW(SaveFile::Load<Progress>(name), std::invalid_argument) << name;
    }
    SaveFile::Drain();
    // Nothing but the lock file exists, so no refused name left a trace.
    EXPECT_EQ(FileNames(), std::vector<std::string> { kLock });
}

// A record whose writing ends the process and lets a new one take the folder,
// as a reset does while another thread of the app is saving.
struct OutlivedRecord {
    std::filesystem::path folder;
};

// Chosen by overload for this record when a save makes its text, which lets the test run code in
// the middle of a save. The reset must come before the folder is taken again, so that the save
// continues in a new process state with a valid folder.
void AppendSaveText(std::string& text, const OutlivedRecord& record)
{
    host::ProcessState::ResetAll();
    SaveFile::SetDataFolder(record.folder);
    text += "{}";
}

// A save still being written out when the process state is reset belongs to
// the process that ended: nothing of it reaches the folder, even once a new
// process has taken the folder again.
TEST_F(SaveFileTest, ASaveBegunBeforeAResetIsNotWrittenAfterIt)
{
    // The listener does nothing but force the text to be made on the calling thread. Without it
    // the reset above would run on the writer, the very thread a reset stops.
    SaveFile::AddListener([](const std::string&, const std::string&) {});
    SaveFile::Save("analytic.data", OutlivedRecord { Folder() });

    // Had the outdated save been queued after all, it would be on disk after this.
    SaveFile::Drain();
    EXPECT_FALSE(std::filesystem::exists(Folder() / "analytic.data"));
    // The new process state is fully usable: the dropped save does not block a later one to the
    // same file.
    SaveFile::Save("analytic.data", MakeProgress(8));
    EXPECT_EQ(SaveFile::Load<Progress>("analytic.data"), MakeProgress(8));
}

TEST_F(SaveFileTest, ListenersSeeEverySaveWithItsJsonText)
{
    std::vector<std::pair<std::string, std::string>> seen;
    const int id = SaveFile::AddListener(
        [&](const std::string& name, const std::string& json) { seen.emplace_back(name, json); });

    SaveFile::Save("setting.data", MakeProgress(1));
    SaveFile::Save("bg.data", MakeProgress(2));
    // The third save comes after the removal, so two entries are expected.
    SaveFile::RemoveListener(id);
    SaveFile::Save("setting.data", MakeProgress(3));

    SaveFile::Drain();
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0].first, "setting.data");
    EXPECT_EQ(nlohmann::json::parse(seen[0].second), nlohmann::json(MakeProgress(1)));
    EXPECT_EQ(seen[1].first, "bg.data");
    // Compares the text itself, not the parsed value: the listener gets exactly what is written to
    // the file.
    EXPECT_EQ(seen[1].second, ReadRaw("bg.data"));
}

} // namespace
} // namespace savefile_tests

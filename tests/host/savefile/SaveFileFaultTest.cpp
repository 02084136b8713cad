/*
 * Makes chosen system calls fail under SaveFile and checks what the caller and the log are told
 * and what is left on disk. A test orders a fault by call, file name and error, with an optional
 * number of failures, then saves, loads or sets the folder. The fixture's raw helpers use standard
 * streams and are not touched by the faults, so they show the true state of the files. Saves are
 * written in the background, so tests call Drain before they look at the disk or the log.
 */
#include "tests/host/savefile/SaveFileFixture.h"

#include "host/engine/Log.h"
#include "host/savefile/AtomicFile.h"
#include "tests/support/savefile/FaultyFileSystem.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <memory>

#include <unistd.h>

namespace savefile_tests {
namespace {

using host::SaveFile;
using host::SaveFileError;
using host::SaveFileReadError;
using testing::HasSubstr;
using testing::Not;
using testing_support::FaultyFileSystem;
using testing_support::FileCall;

// The library's own folder with the system's calls failing on order.
class SaveFileFaultTest : public SaveFileTest {
protected:
    // The base goes first, so the data folder is set up before the failing layer is in place.
    void SetUp() override
    {
        SaveFileTest::SetUp();
        calls = FaultyFileSystem::Install();
    }

    // Kept to order faults and to count calls; tests that loop over faults replace it for each
    // one.
    std::shared_ptr<FaultyFileSystem> calls;
};

// One row serves two tests: the fault that persists and the fault that passes.
struct ReadFault {
    const char* what;
    FileCall call;
    int error;
    // The step the message names, and the system's reason.
    const char* step;
    const char* reason;
};

// Step and reason are joined in the message, so the first row expects "cannot be opened:
// Input/output error".
const ReadFault kReadFaults[] = {
    { "an I/O error on open", FileCall::Open, EIO, "cannot be opened", "Input/output error" },
    { "too many open files", FileCall::Open, EMFILE, "cannot be opened", "Too many open files" },
    { "no permission to open", FileCall::Open, EACCES, "cannot be opened", "Permission denied" },
    { "an I/O error on read", FileCall::Read, EIO, "cannot be read", "Input/output error" },
    { "an I/O error on stat", FileCall::Stat, EIO, "cannot be inspected", "Input/output error" },
    { "no permission to stat", FileCall::Stat, EACCES, "cannot be inspected", "Permission denied" },
};

TEST_F(SaveFileFaultTest, AFileTheSystemFailsToReadTwiceIsAReadErrorThatSaysWhy)
{
    for (const ReadFault& fault : kReadFaults) {
        SCOPED_TRACE(fault.what);
        // A new instance for each row, so that neither the faults nor the call counts of the row
        // before carry over.
        calls = FaultyFileSystem::Install();
        WriteRaw("setting.data", nlohmann::json(MakeProgress(4)).dump());
        // Without a count the fault also hits the second try.
        calls->Fail(fault.call, "setting.data", fault.error);

        try {
            SaveFile::Load<Progress>("setting.data");
            ADD_FAILURE() << "the load went through";
        } catch (const SaveFileReadError& error) {
            // Error codes are equal only if their categories are too, so the reason has to be
            // reported in the generic category.
            EXPECT_EQ(error.Reason(), std::error_code(fault.error, std::generic_category()));
            EXPECT_EQ(error.File(), "setting.data");
            EXPECT_THAT(error.what(), HasSubstr("\"setting.data\""));
            EXPECT_THAT(error.what(), HasSubstr(std::string(fault.step) + ": " + fault.reason));
        }
        // Once more and no further.
        EXPECT_EQ(calls->Calls(fault.call, "setting.data"), 2);
        // A file that could not be read must be left as it was.
        EXPECT_EQ(nlohmann::json::parse(ReadRaw("setting.data")), nlohmann::json(MakeProgress(4)));
    }
}

TEST_F(SaveFileFaultTest, AReadThatFailsOnceIsReadAgainWithAWarning)
{
    for (const ReadFault& fault : kReadFaults) {
        SCOPED_TRACE(fault.what);
        calls = FaultyFileSystem::Install();
        // Drops the warnings of the row before, so the count below is this row's alone.
        host::Log::Clear();
        WriteRaw("setting.data", nlohmann::json(MakeProgress(4)).dump());
        // The last argument limits the fault to one call, so the second try gets through.
        calls->Fail(fault.call, "setting.data", fault.error, 1);

        EXPECT_EQ(SaveFile::Load<Progress>("setting.data"), MakeProgress(4));

        const auto warnings = LogTexts(host::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1U);
        EXPECT_THAT(warnings[0], HasSubstr(fault.reason));
        EXPECT_THAT(warnings[0], HasSubstr("read on the second try"));
    }
}

TEST_F(SaveFileFaultTest, ExistsTellsAFileItCannotInspectFromAMissingOne)
{
    WriteRaw("setting.data", "{}");
    calls->Fail(FileCall::Stat, "setting.data", EACCES);
    // This file does not exist: the first stat fails, the second finds nothing, and the answer is
    // a plain false after two calls.
    calls->Fail(FileCall::Stat, "savegame.data", EIO, 1);

    EXPECT_THROW(SaveFile::Exists("setting.data"), SaveFileReadError);
    EXPECT_FALSE(SaveFile::Exists("savegame.data"));
    EXPECT_EQ(calls->Calls(FileCall::Stat, "savegame.data"), 2);
    EXPECT_FALSE(SaveFile::Exists("analytic.data"));
}

TEST_F(SaveFileFaultTest, ContentThatIsReadButNoRecordIsNoReadError)
{
    // The four names stand for four cases: text that is no JSON, JSON that does not fit Progress,
    // a folder in the file's place, and no file at all.
    WriteRaw("setting.data", "not json");
    WriteRaw("savegame.data", R"({"counter": "x"})");
    std::filesystem::create_directory(Folder() / "bg.data");

    for (const char* name : { "setting.data", "savegame.data", "bg.data", "analytic.data" }) {
        try {
            SaveFile::Load<Progress>(name);
            // Listed ahead of the SaveFileError handler, so that a read error fails the test
            // whatever its base type.
            ADD_FAILURE() << name << " loaded";
        } catch (const SaveFileReadError& error) {
            ADD_FAILURE() << name << ": " << error.what();
        } catch (const SaveFileError& error) {
            EXPECT_THAT(error.what(), HasSubstr(name));
        }
    }
}

TEST_F(SaveFileFaultTest, AFailedFolderSyncAfterTheRenameIsLoggedAsWhatItIs)
{
    // The fault goes by the folder's own name, so it hits the sync of the folder and not that of
    // the file.
    calls->Fail(FileCall::Fsync, Folder().filename().string(), EIO);

    SaveFile::Save("setting.data", MakeProgress(2));
    SaveFile::Drain();

    EXPECT_EQ(nlohmann::json::parse(ReadRaw("setting.data")), nlohmann::json(MakeProgress(2)));
    const auto warnings = LogTexts(host::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_THAT(warnings[0], HasSubstr("\"setting.data\""));
    EXPECT_THAT(warnings[0], HasSubstr("holds the new content"));
    EXPECT_THAT(warnings[0], HasSubstr("whether it survives a power cut is unknown"));
    EXPECT_THAT(warnings[0], HasSubstr("Input/output error"));
    // The rename has already put the new content in place, so a message that denied the write
    // would be false.
    EXPECT_THAT(warnings[0], Not(HasSubstr("was not written")));
    EXPECT_EQ(FileNames(), (std::vector<std::string> { kLock, "setting.data" }));
}

TEST_F(SaveFileFaultTest, AWriteThatCannotCreateItsTemporaryFileSaysWhy)
{
    // A pattern, because the temporary name holds a process id and a count.
    calls->Fail(FileCall::Open, "*.savetmp", EACCES);

    SaveFile::Save("setting.data", MakeProgress(2));
    SaveFile::Drain();

    const auto warnings = LogTexts(host::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_THAT(warnings[0], HasSubstr("was not written"));
    EXPECT_THAT(warnings[0], HasSubstr("Permission denied"));
    // Neither the target nor a leftover may appear.
    EXPECT_EQ(FileNames(), std::vector<std::string> { kLock });
}

TEST_F(SaveFileFaultTest, StartUpCleanUpRemovesTheTemporaryFilesOfAnyWriterAndOnlyThose)
{
    // Takes the name a write of this process would use, next to a foreign one and one without any
    // process id.
    const std::string own = host::TemporaryPathFor(Folder() / "setting.data").filename().string();
    for (const std::string& name : { own, std::string("savegame.data.4242.17.savetmp"),
             std::string("analytic.data.savetmp"), std::string("setting.data") }) {
        WriteRaw(name, "{");
    }
    WriteRaw("notes.txt", "kept");
    // A folder and links that bear the suffix must stay, since only regular files are to be
    // removed.
    std::filesystem::create_directory(Folder() / "folder.savetmp");
    std::filesystem::create_symlink("notes.txt", Folder() / "link.savetmp");
    // Loops of links, under names of every kind: nothing follows them.
    std::filesystem::create_symlink("loop", Folder() / "loop");
    // A link to itself: following it would fail with too many levels of symbolic links, and the
    // test expects no warning.
    std::filesystem::create_symlink("loop.savetmp", Folder() / "loop.savetmp");
    std::filesystem::create_symlink("bg.data", Folder() / "bg.data");

    // The folder is already set, but setting it again runs the clean-up once more, now with files
    // to find.
    SaveFile::SetDataFolder(Folder());

    EXPECT_EQ(FileNames(),
        (std::vector<std::string> {
            kLock, "bg.data", "folder.savetmp", "link.savetmp", "loop", "loop.savetmp", "notes.txt", "setting.data" }));
    EXPECT_EQ(ReadRaw("notes.txt"), "kept");
    // Of the four files written in the loop only setting.data lacks the suffix, which leaves
    // three.
    EXPECT_TRUE(host::Log::Contains("Removed 3 temporary save file(s)"));
    EXPECT_EQ(host::Log::Count(host::LogLevel::Warning), 0U);
}

TEST_F(SaveFileFaultTest, StartUpCleanUpSkipsWhatItCannotInspectOrRemoveWithAWarning)
{
    for (const char* name : { "a.data.savetmp", "b.data.savetmp", "c.data.savetmp" }) {
        WriteRaw(name, "{");
    }
    // The first file cannot be inspected and the second cannot be removed. The third has no fault
    // and must still go, so one failure does not end the clean-up.
    calls->Fail(FileCall::LinkStat, "a.data.savetmp", ELOOP);
    calls->Fail(FileCall::Unlink, "b.data.savetmp", EPERM);

    SaveFile::SetDataFolder(Folder());

    EXPECT_EQ(FileNames(), (std::vector<std::string> { kLock, "a.data.savetmp", "b.data.savetmp" }));
    const auto warnings = LogTexts(host::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2U);
    // The checks by index expect the warning about the a file before the one about the b file, so
    // the order in which the clean-up takes the names matters here.
    EXPECT_THAT(warnings[0], HasSubstr("a.data.savetmp cannot be inspected"));
    EXPECT_THAT(warnings[0], HasSubstr("Too many levels of symbolic links"));
    EXPECT_THAT(warnings[1], HasSubstr("b.data.savetmp cannot be removed"));
    EXPECT_THAT(warnings[1], HasSubstr("Operation not permitted"));
}

TEST_F(SaveFileFaultTest, AFolderTheCleanUpCannotListIsUsedWithAWarning)
{
    WriteRaw("setting.data.savetmp", "{");
    calls->Fail(FileCall::List, Folder().filename().string(), EACCES);

    SaveFile::SetDataFolder(Folder());

    EXPECT_EQ(SaveFile::DataFolder(), Folder());
    // What cannot be listed cannot be cleaned, so the leftover stays while the folder remains
    // usable.
    EXPECT_TRUE(std::filesystem::exists(Folder() / "setting.data.savetmp"));
    const auto warnings = LogTexts(host::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_THAT(warnings[0], HasSubstr("cannot be listed (Permission denied)"));
    SaveFile::Save("setting.data", MakeProgress(1));
    EXPECT_EQ(SaveFile::Load<Progress>("setting.data"), MakeProgress(1));
}

} // namespace
} // namespace savefile_tests

/*
 * Checks that a save data folder has one holder at a time, and what `SaveFile` does when the lock
 * cannot be had. A lock held elsewhere or a lock file of the wrong kind refuses the folder and
 * keeps the previous one in use; a file system that cannot lock gives a warning and the folder is
 * used anyway. A leftover temporary file serves as the probe: it may be deleted only once the lock
 * is held, since it could belong to another writer. The last tests cover the names of such files.
 */
#include "tests/host/savefile/SaveFileFixture.h"

#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"
#include "host/savefile/AtomicFile.h"
#include "host/savefile/DataFolderLock.h"
#include "tests/support/savefile/FaultyFileSystem.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

namespace savefile_tests {
namespace {

using host::DataFolderInUseError;
using host::DataFolderLock;
using host::SaveFile;
using testing::HasSubstr;
using testing_support::FaultyFileSystem;
using testing_support::FileCall;

class DataFolderLockTest : public SaveFileTest {
protected:
    // A second folder, with a leftover of an interrupted write in it.
    std::filesystem::path OtherFolder() const
    {
        const auto other = Folder() / "other";
        // Succeeds when the folder is already there, so the helper can be called again.
        std::filesystem::create_directories(other);
        std::ofstream(other / "setting.data.4242.1.savetmp") << "{";
        return other;
    }
};

TEST_F(DataFolderLockTest, AFolderLockedByAnotherHolderIsRefusedAndLeftAsItWas)
{
    const auto other = OtherFolder();
    // Kept in an optional so that the test can release the lock midway with `reset`.
    std::optional<DataFolderLock> held = DataFolderLock::Take(other);
    ASSERT_TRUE(held.has_value());

    try {
        SaveFile::SetDataFolder(other);
        ADD_FAILURE() << "a locked folder was taken";
    } catch (const DataFolderInUseError& error) {
        EXPECT_THAT(error.what(), HasSubstr("data folder in use"));
        EXPECT_THAT(error.what(), HasSubstr(other.string()));
    }
    // The refused call changed nothing: the old folder is still set, and the leftover in the other
    // one was not cleaned up.
    EXPECT_EQ(SaveFile::DataFolder(), Folder());
    EXPECT_TRUE(std::filesystem::exists(other / "setting.data.4242.1.savetmp"));

    // With the holder gone the same call succeeds, and now the leftover is removed.
    held.reset();
    SaveFile::SetDataFolder(other);
    EXPECT_EQ(SaveFile::DataFolder(), other);
    EXPECT_FALSE(std::filesystem::exists(other / "setting.data.4242.1.savetmp"));
}

TEST_F(DataFolderLockTest, TheLockOutlivesAResetAndGoesWhenAnotherFolderIsSet)
{
    // A reset stands for a relaunch on the same folder: nobody may slip in.
    host::ProcessState::ResetAll();
    EXPECT_THROW(DataFolderLock::Take(Folder()), DataFolderInUseError);

    // Setting the same folder again after the reset must take over the lock already held instead
    // of being refused by it.
    SaveFile::SetDataFolder(Folder());
    EXPECT_THROW(DataFolderLock::Take(Folder()), DataFolderInUseError);

    // Moving to another folder releases the first lock and takes the new one. The two locks are
    // independent although "other" lies inside the first folder.
    SaveFile::SetDataFolder(OtherFolder());
    EXPECT_TRUE(DataFolderLock::Take(Folder()).has_value());
    EXPECT_THROW(DataFolderLock::Take(Folder() / "other"), DataFolderInUseError);
}

TEST_F(DataFolderLockTest, TheSameFolderByAnotherNameKeepsItsLock)
{
    // The link sits beside the data folder, outside it, so the test removes it itself at the end.
    const auto link = Folder().parent_path() / (Folder().filename().string() + "-link");
    std::filesystem::create_directory_symlink(Folder(), link);

    // Both names lead to one directory. Treating the link as a new folder would run into the lock
    // this process already holds.
    EXPECT_NO_THROW(SaveFile::SetDataFolder(link));
    EXPECT_THROW(DataFolderLock::Take(Folder()), DataFolderInUseError);
    std::filesystem::remove(link);
}

TEST_F(DataFolderLockTest, AFolderThatCannotBeLockedIsUsedWithAWarningAndItsTemporaryFilesKept)
{
    const auto other = OtherFolder();
    struct Case {
        const char* what;
        FileCall call;
        int error;
        const char* reason;
    };
    const Case cases[] = {
        { "a read-only folder", FileCall::Open, EROFS, "Read-only file system" },
        { "no locks on its file system", FileCall::Flock, ENOLCK, "No locks available" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::Log::Clear();
        // Goes back to the first folder before the faults are installed, so that each round makes
        // a real change to `other` and the failure hits that change alone.
        SaveFile::SetDataFolder(Folder());
        const auto calls = FaultyFileSystem::Install();
        // Only calls on the lock file fail; the save further down still goes through.
        calls->Fail(c.call, std::string(DataFolderLock::kFileName), c.error);

        SaveFile::SetDataFolder(other);

        EXPECT_EQ(SaveFile::DataFolder(), other);
        EXPECT_TRUE(std::filesystem::exists(other / "setting.data.4242.1.savetmp"));
        const auto warnings = LogTexts(host::LogLevel::Warning);
        // One warning gives the reason the lock failed, the other says that the temporary file was
        // kept because it may be in use.
        ASSERT_EQ(warnings.size(), 2U);
        EXPECT_THAT(warnings[0], HasSubstr("cannot be locked"));
        EXPECT_THAT(warnings[0], HasSubstr(c.reason));
        EXPECT_THAT(warnings[1], HasSubstr("may be another writer's"));
        SaveFile::Save("setting.data", MakeProgress(3));
        EXPECT_EQ(SaveFile::Load<Progress>("setting.data"), MakeProgress(3));
        // Takes the faulty file system out again, so the next round's return to the first folder
        // runs without it.
        host::FileSystem::Install(nullptr);
    }
}

TEST_F(DataFolderLockTest, ALockFileThatIsNoRegularFileRefusesTheFolderAndIsLeftAsItIs)
{
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        // The type of the entry itself, not of what a link points to.
        std::filesystem::file_type type;
    };
    const auto target = Folder() / "elsewhere";
    // Serves as the target of a link, with known content to show later whether anything was
    // written through it.
    std::ofstream(target) << "x";
    const Case cases[] = {
        { "a folder", [](const auto& lock) { std::filesystem::create_directory(lock); },
            std::filesystem::file_type::directory },
        { "a folder",
            [](const auto& lock) {
                std::filesystem::create_directory(lock);
                std::ofstream(lock / "inside") << "x";
            },
            std::filesystem::file_type::directory },
        { "a symbolic link", [&target](const auto& lock) { std::filesystem::create_symlink(target, lock); },
            std::filesystem::file_type::symlink },
        { "a symbolic link", [](const auto& lock) { std::filesystem::create_symlink("nowhere", lock); },
            std::filesystem::file_type::symlink },
        { "a named pipe", [](const auto& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); },
            std::filesystem::file_type::fifo },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto other = OtherFolder();
        const auto lock = other / DataFolderLock::kFileName;
        c.make(lock);
        host::Log::Clear();

        try {
            SaveFile::SetDataFolder(other);
            ADD_FAILURE() << "a folder whose lock file is " << c.what << " was taken";
        } catch (const host::LockFileNotRegularError& error) {
            // For the first case this expects the lock file's path followed by " is a folder".
            EXPECT_THAT(error.what(), HasSubstr(lock.string() + " is " + c.what));
            EXPECT_THAT(error.what(), HasSubstr("must be a regular file"));
        }
        EXPECT_THROW(DataFolderLock::Take(other), host::LockFileNotRegularError);
        EXPECT_EQ(SaveFile::DataFolder(), Folder());
        // `symlink_status` does not follow links, so it reports a link as such even when its
        // target is missing.
        EXPECT_EQ(std::filesystem::symlink_status(lock).type(), c.type);
        EXPECT_TRUE(std::filesystem::exists(other / "setting.data.4242.1.savetmp"));
        // Refusing is an error and not a warning, unlike a folder that merely cannot be locked.
        EXPECT_EQ(host::Log::Count(host::LogLevel::Warning), 0U);
        std::filesystem::remove_all(other);
    }
    // Opening the lock through the link with truncation would have emptied this file.
    EXPECT_EQ(ReadRaw("elsewhere"), "x");
}

TEST_F(DataFolderLockTest, TemporaryNamesCarryTheProcessAndACountOfItsWrites)
{
    const std::filesystem::path file = Folder() / "setting.data";
    // Process 4242 would get names such as setting.data.4242.1.savetmp. The process number keeps
    // two processes apart, the count keeps writes of one process apart.
    const std::regex form("setting\\.data\\." + std::to_string(::getpid()) + "\\.[0-9]+\\.savetmp");
    std::set<std::string> names;
    for (int i = 0; i < 100; ++i) {
        const auto temporary = host::TemporaryPathFor(file);
        EXPECT_EQ(temporary.parent_path(), Folder());
        EXPECT_TRUE(std::regex_match(temporary.filename().string(), form)) << temporary;
        names.insert(temporary.filename().string());
    }
    // The set drops duplicates, so 100 entries mean that no name came twice.
    EXPECT_EQ(names.size(), 100U);
}

TEST_F(DataFolderLockTest, AWriteLeavesAnotherWritersTemporaryFileAlone)
{
    // Such a file can only come from a writer that took no lock.
    WriteRaw("setting.data.4242.1.savetmp", "theirs");

    SaveFile::Save("setting.data", MakeProgress(1));
    // Waits for the write to end, so that a clean-up during it would have happened before the
    // check.
    SaveFile::Drain();

    EXPECT_EQ(ReadRaw("setting.data.4242.1.savetmp"), "theirs");
    EXPECT_EQ(SaveFile::Load<Progress>("setting.data"), MakeProgress(1));
}

} // namespace
} // namespace savefile_tests

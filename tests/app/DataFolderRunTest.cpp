/*
 * Checks what the app keeps in its data folder, reads back from it and leaves untouched, across
 * restarts, second runs and failing file access. The settings test boots the app inside this
 * process on a file system told to fail; the others start the built command through RunCommand and
 * judge it by exit status, captured output and the files left behind. RunCommand waits for its
 * child, so a test can compare the folder between one run and the next. Scenarios and captured
 * output go to a sibling folder ending in "-scratch", which keeps them out of the data folder's
 * listing.
 */
#include "tests/app/AppTestSupport.h"

#include "host/engine/Engine.h"
#include "host/savefile/SaveFile.h"
#include "src/bridge/EditorBridge.h"
#include "src/data/SettingController.h"
#include "tests/support/savefile/FaultyFileSystem.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

// POSIX asks the program to declare this itself. It is handed to posix_spawn so that the child
// gets this process's environment.
extern char** environ;

namespace {

using testing::HasSubstr;

// The sound is off here so that the settings test can recognise the file's value on the next
// launch. Tests compare the whole text, so a rewrite that changed even the key order would show.
const std::string kSettings
    = R"({"isShowRatePopup":true,"isSoundOn":false,"isFlashOn":true,"isVibrateOn":false,"isShowTutHome":true})";

// A file that is missing or cannot be opened reads as an empty string, so a comparison with ""
// does not tell it from an empty file.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so the names are sorted to be compared with a
    // literal list. Hidden names such as ".lock" are included.
    std::sort(names.begin(), names.end());
    return names;
}

// The settings file is there, but the system fails every look at it.
class UnreadableSettingsTest : public app_test::AppTest, public testing::WithParamInterface<int> { };

// The parameter is the errno that every stat of the settings file reports. The file's text is
// compared once after the data services start and once after the process ends, so a save at either
// stage would be caught.
TEST_P(UnreadableSettingsTest, TheAppReachesItsHomeScreenOnTheDefaultsAndTheFileOutlivesTheRun)
{
    std::filesystem::create_directories(dataDir);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the app starts.
    std::ofstream(dataDir / "setting.data") << kSettings;
    // Set before Boot, so that the app's first look at the file already fails.
    testing_support::FaultyFileSystem::Install()->Fail(testing_support::FileCall::Stat, "setting.data", GetParam());

    Boot([] { return std::make_unique<prankcall::EditorBridge>(); });
    // The data services have started; the home screen, which changes a
    // setting, is not up yet.
    host::Engine::RunFor(0.5);
    Settle();
    EXPECT_EQ(ReadFile(dataDir / "setting.data"), kSettings);
    host::Engine::RunFor(2.5);

    const auto lines = TraceLines();
    EXPECT_GE(IndexOf(lines, "screen FirstView hidden"), 0);
    const auto error = IndexOf(lines, "EEEEEEEE :Save file \"setting.data\"");
    // An ASSERT, since the index is used as a subscript next and a negative one would run far out
    // of range.
    ASSERT_GE(error, 0);
    // The reason is built from the parameter, so EIO and EACCES must each appear with their own
    // system text.
    EXPECT_THAT(lines[static_cast<std::size_t>(error)],
        HasSubstr(std::string("cannot be inspected: ") + std::generic_category().message(GetParam())));
    EXPECT_GE(IndexOf(lines, "SelectModeView"), 0);
    // The home screen's first-visit hint is the app's own change: it is not
    // saved over the file, and neither is anything at the end of the run.
    EXPECT_TRUE(prankcall::ServiceLocator::Instance().Resolve<prankcall::SettingController>()->IsShowTutHome());
    EndProcess();
    EXPECT_EQ(ReadFile(dataDir / "setting.data"), kSettings);

    // The next launch, which reads the file, has the user's sound off.
    Boot([] { return std::make_unique<prankcall::EditorBridge>(); });
    host::Engine::RunFor(0.5);
    EXPECT_FALSE(prankcall::ServiceLocator::Instance().Resolve<prankcall::SettingController>()->IsSoundOn());
}

// Test names must be unique within the suite. This function knows two values and calls everything
// but EIO "NoPermission", so a third errno needs a name of its own here.
INSTANTIATE_TEST_SUITE_P(Errors, UnreadableSettingsTest, testing::Values(EIO, EACCES),
    [](const testing::TestParamInfo<int>& param) { return param.param == EIO ? "IOError" : "NoPermission"; });

// The status stays -1 when the command could not be started or was ended by a signal, so neither
// can pass for an exit status a test expects.
struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built prankcall command as a user runs it; its standard output
// goes to `outPath` when given.
CommandResult RunCommand(const std::vector<std::string>& args, const std::filesystem::path& scratch,
    const std::filesystem::path& output = {})
{
    const auto outPath = output.empty() ? scratch / "out.txt" : output;
    const auto errPath = scratch / "err.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes to files and not pipes, so the child cannot block on a full pipe while this
    // process waits for it. O_TRUNC clears what an earlier run in the same scratch folder left, so
    // each result holds one run's text.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The first word is the command itself, as argv[0] is by convention.
    std::vector<std::string> words { PRANKCALL_COMMAND };
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into the strings of words, so they are taken only after the last insert;
    // a later one could move the strings and leave them dangling.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    CommandResult result;
    // The error number comes back as the return value and not through errno, which is why the
    // message below is made from it.
    const int spawned = ::posix_spawn(&pid, PRANKCALL_COMMAND, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot run " << PRANKCALL_COMMAND << ": " << std::generic_category().message(spawned);
        return result;
    }
    int status = 0;
    // Only a normal exit has an exit status; after a crash the result keeps its -1.
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    }
    // A target chosen by the caller is not read back. For /dev/full this matters: reading it
    // yields zero bytes without end, so ReadFile would never return.
    result.out = output.empty() ? ReadFile(outPath) : std::string();
    result.err = ReadFile(errPath);
    return result;
}

// The language the user picks, kept in language.data of the data folder, as
// the prankcall command shows it across a restart and across runs.
class LanguageRunTest : public app_test::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // For a data folder /tmp/x this gives /tmp/x-scratch, beside it and not inside, so a test
        // can delete the data folder between runs and keep its scenario folder.
        scratch = dataDir.string() + "-scratch";
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
    }

    void TearDown() override
    {
        DataFolderTest::TearDown();
        std::filesystem::remove_all(scratch);
    }

    // The scenario file is overwritten on each call while the data folder is left alone, which is
    // how language.data passes from one run to the next. The clock and the seed are fixed so that
    // runs do not differ by them.
    CommandResult Run(const std::string& scenario) const
    {
        const auto path = scratch / "language.scenario";
        std::ofstream(path) << scenario;
        return RunCommand({ path.string(), "--data-dir", dataDir.string(), "--clock", "2026-03-10T15:00", "--seed", "1",
                              "--bridge", "scripted" },
            scratch);
    }

    std::string LanguageFile() const { return ReadFile(dataDir / "language.data"); }

    // The loading screen and the home screen, in English or in Vietnamese.
    static std::string Speaks(bool vietnamese)
    {
        // The loading text is checked one frame in, while it still reads 0%, so this piece has to
        // stand at the start of a scenario or directly after a restart.
        return std::string("remote timer_recome_caller_notification 0\n")
            + "remote timer_recome_messenger_notification 0\nframes 1\n"
            + (vietnamese ? "expect text FirstView/LoadingText Đang tải 0%\n"
                          : "expect text FirstView/LoadingText Loading 0%\n")
            + "wait until screen FirstView hidden\n"
            + (vietnamese ? "expect text SelectModeView/fakeCallVideoButton/label Cuộc gọi video giả\n"
                          : "expect text SelectModeView/fakeCallVideoButton/label Fake Video Call\n");
    }

    // From the home screen, through the list's settings, to the language popup's Vietnamese.
    static constexpr const char* kPickVietnamese = "tap SelectModeView/fakeCallVideoButton\n"
                                                   "wait until screen SelectGunView visible\n"
                                                   "tap SelectGunView/settingButton\n"
                                                   "wait 0.5\n"
                                                   "tap SettingPopup/languageButton\n"
                                                   "wait 0.5\n"
                                                   "tap LanguagePopup/Vietnamese\n"
                                                   "wait 0.1\n"
                                                   "expect file language.data language Vietnamese\n";

    // Counts lines and not occurrences: in "a a\nb\na" the text "a" is found in 2 lines. A last
    // line without a newline counts too.
    static std::size_t Lines(const std::string& out, const std::string& text)
    {
        std::size_t count = 0;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::filesystem::path scratch;
};

TEST_F(LanguageRunTest, ThePickedLanguageIsKeptAcrossARestartAndASecondRun)
{
    // The restart happens within one command, so this run shows the language read back by the app
    // started again, before a new process is tried below.
    const CommandResult first = Run(Speaks(false) + kPickVietnamese + "restart\n" + Speaks(true));
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(Lines(first.out, "save language.data"), 1U) << "written at the pick only";
    EXPECT_EQ(LanguageFile(), R"({"language":"Vietnamese"})");

    // A new process on the same folder must speak Vietnamese from its loading screen on. The extra
    // wait gives a needless save time to show up in the trace.
    const CommandResult second = Run(Speaks(true) + "wait 5\n");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(Lines(second.out, "save language.data"), 0U);
    EXPECT_EQ(Lines(second.out, "log error"), 0U);
    EXPECT_EQ(LanguageFile(), R"({"language":"Vietnamese"})");
}

TEST_F(LanguageRunTest, ADamagedLanguageFileGivesEnglishWithOneErrorLineAndTheNextPickReplacesIt)
{
    // Three kinds of damage: JSON cut short, valid JSON that is an array and not an object, and a
    // proper object naming a language that is not accepted.
    for (const std::string content : { R"({"language":)", R"(["Vietnamese"])", R"({"language":"Klingon"})" }) {
        SCOPED_TRACE(content);
        // Without this the file picked in the previous case and anything else that run saved would
        // still be there.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        std::ofstream(dataDir / "language.data") << content;

        const CommandResult untouched = Run(Speaks(false) + "wait 5\n");
        ASSERT_EQ(untouched.status, 0) << untouched.err;
        // The two counts work together: one error line in all, and that line is the one about
        // language.data.
        EXPECT_EQ(Lines(untouched.out, "log error"), 1U) << untouched.out.substr(0, 600);
        EXPECT_EQ(Lines(untouched.out, "log error: Save file \"language.data\""), 1U);
        EXPECT_EQ(LanguageFile(), content) << "replaced only by a pick";

        // The damaged file is still in place, so this run starts in English again before the pick
        // replaces it.
        const CommandResult picked = Run(Speaks(false) + kPickVietnamese);
        ASSERT_EQ(picked.status, 0) << picked.err;
        EXPECT_EQ(LanguageFile(), R"({"language":"Vietnamese"})");
    }
}

using SecondRunTest = app_test::DataFolderTest;

TEST_F(SecondRunTest, ARunOnAFolderAnotherRunHoldsExitsThreeAndLeavesTheFolderAsItWas)
{
    // This process stands for the first run: it holds the folder as the app does.
    host::SaveFile::SetDataFolder(dataDir);
    std::ofstream(dataDir / "setting.data") << kSettings;
    const auto scratch = dataDir.string() + "-scratch";
    std::filesystem::create_directories(scratch);
    std::ofstream(scratch + "/short.scenario") << "wait 2\nexpect screen SelectModeView\n";
    // The same arguments serve both runs, so the different outcome comes from who holds the folder
    // and not from the command.
    const std::vector<std::string> args { scratch + "/short.scenario", "--data-dir", dataDir.string(), "--clock",
        "2026-03-10T15:00" };

    const CommandResult second = RunCommand(args, scratch);

    EXPECT_EQ(second.status, 3) << second.err;
    EXPECT_THAT(second.err, HasSubstr("data folder in use"));
    EXPECT_THAT(second.err, HasSubstr(dataDir.string()));
    // The refusal comes before any trace line is written.
    EXPECT_EQ(second.out, "");
    // The lock file belongs to the holder; a further name here would be something the refused run
    // left behind.
    EXPECT_EQ(Names(dataDir), (std::vector<std::string> { ".lock", "setting.data" }));
    EXPECT_EQ(ReadFile(dataDir / "setting.data"), kSettings);

    // Once the first run lets the folder go, the same command runs.
    host::SaveFile::SetDataFolder(scratch + "/elsewhere");
    // The new folder lies inside scratch, so the final clean-up removes it as well.
    const CommandResult later = RunCommand(args, scratch);
    EXPECT_EQ(later.status, 0) << later.err;
    EXPECT_THAT(later.out, HasSubstr("screen FirstView hidden"));
    std::filesystem::remove_all(scratch);
}

TEST_F(SecondRunTest, ARunOnAFolderWhoseLockFileIsAFolderExitsThreeAndLeavesItAlone)
{
    // Creates the data folder along with the folder that takes the lock file's place.
    std::filesystem::create_directories(dataDir / ".lock");
    std::ofstream(dataDir / "setting.data") << kSettings;
    const auto scratch = dataDir.string() + "-scratch";
    std::filesystem::create_directories(scratch);
    std::ofstream(scratch + "/short.scenario") << "wait 2\n";

    const CommandResult run = RunCommand({ scratch + "/short.scenario", "--data-dir", dataDir.string() }, scratch);

    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_THAT(run.err, HasSubstr((dataDir / ".lock").string() + " is a folder; it must be a regular file"));
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(std::filesystem::is_directory(dataDir / ".lock"));
    EXPECT_EQ(ReadFile(dataDir / "setting.data"), kSettings);
    std::filesystem::remove_all(scratch);
}

TEST_F(SecondRunTest, ATraceThatCannotBeWrittenStopsTheRunWithStatusThreeAndTheReason)
{
    const auto scratch = dataDir.string() + "-scratch";
    std::filesystem::create_directories(scratch);
    // The second wait is a million seconds of app time, so the run is meant to end by the failed
    // write and not by finishing its scenario.
    std::ofstream(scratch + "/long.scenario") << "wait 2\nwait 1e6\n";

    // On Linux /dev/full can be opened like a file but fails every write with "No space left on
    // device", so the trace breaks without filling a disk.
    const CommandResult run
        = RunCommand({ scratch + "/long.scenario", "--data-dir", dataDir.string(), "--clock", "2026-03-10T15:00" },
            scratch, "/dev/full");

    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_THAT(run.err, HasSubstr("the trace cannot be written: standard output: No space left on device"));
    EXPECT_THAT(run.err, testing::Not(HasSubstr("passed")));
    std::filesystem::remove_all(scratch);
}

// An empty value is never taken as the option's default: the run stops
// before the app starts, saying what the option needs.
TEST_F(SecondRunTest, AnEmptyOptionValueIsMalformed)
{
    const auto scratch = dataDir.string() + "-scratch";
    std::filesystem::create_directories(scratch);
    struct Case {
        std::vector<std::string> given;
        std::string message;
    };
    const std::vector<Case> cases {
        { { "" }, "SCENARIO needs a file, or '-' for standard input, not ''" },
        { { "--data-dir", "" }, "--data-dir needs a folder, not ''" },
        { { "--assets-dir", "" }, "--assets-dir needs a folder, not ''" },
        { { "--clock", "" }, "--clock needs YYYY-MM-DDTHH:MM, not ''" },
        { { "--time-zone", "" }, "--time-zone needs a tz name, not ''" },
        { { "--screen", "" }, "--screen needs WxH, not ''" },
        { { "--seed", "" }, "--seed needs a number, not ''" },
        { { "--deeplink", "" }, "--deeplink needs a URL with its scheme, not ''" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = c.given;
        // The other cases get a usable data folder, so that the empty value is the only thing
        // wrong. The --data-dir case is left as it is, since adding the option would give it
        // twice.
        if (c.given.front() != "--data-dir") {
            args.insert(args.end(), { "--data-dir", dataDir.string() });
        }
        const CommandResult run = RunCommand(args, scratch);

        // Malformed arguments end with 2, while a folder or a trace that cannot be used ends with
        // 3 in the tests above.
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_THAT(run.err, HasSubstr("prankcall: " + c.message));
        EXPECT_EQ(run.out, "");
        // The folder is shared by all cases, so one run that created it would make the later cases
        // fail here too.
        EXPECT_FALSE(std::filesystem::exists(dataDir)) << "nothing ran";
    }
    std::filesystem::remove_all(scratch);
}

} // namespace

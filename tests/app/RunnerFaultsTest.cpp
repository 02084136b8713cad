/*
 * Puts the runner in front of things it cannot use as they are: save files replaced by folders,
 * pipes or dangling links, control characters in a scenario, and JSON that is nested very deep.
 * The fault is laid in dataDir before the run or written into the scenario, and the test then
 * reads the trace, the error text or the files left on disk. Broken save files leave the scenario
 * able to pass and show up in the trace as log lines. An expectation that cannot be carried out is
 * refused when the scenario is read, with an empty trace.
 */
#include "tests/app/AppTestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using app_test::RunScenario;
using prankcall::RunOptions;
using prankcall::RunStatus;
using testing::HasSubstr;
using testing::Not;

class RunnerFaultsTest : public app_test::RunnerFixture {
protected:
    // This hides the fixture's Options, so tests in this class call it without an argument and
    // share the same value. The qualified name is needed, since a plain Options(1) would find this
    // function, which takes none.
    RunOptions Options() const { return RunnerFixture::Options(1); }
};

TEST_F(RunnerFaultsTest, EverySaveThatFailsIsReportedAlsoAtARestartAndAtTheEndOfTheRun)
{
    // A folder with a file in it in place of a save file: every rename over it fails.
    for (const char* name : { "analytic.data", "setting.data" }) {
        std::filesystem::create_directories(dataDir / name);
        std::ofstream(dataDir / name / "inside") << "x";
    }

    // Each launch ends in the frame of a save, so that the last write is
    // still under way when the restart and the end come.
    const auto run
        = RunScenario(Options(), "wait until save analytic.data\nrestart\nwait 2\nwait until save analytic.data\n");

    ASSERT_EQ(run.status, RunStatus::Passed) << run.err;
    const auto lines = run.TraceLines();
    const auto restart = std::find(lines.begin(), lines.end(), "run restart");
    ASSERT_NE(restart, lines.end());
    // A save that a later one replaced before it was written has no write
    // of its own, but the last save of each launch has one, which fails: its
    // warning comes before the restart, and before the end of the run.
    for (const char* name : { "analytic.data", "setting.data" }) {
        SCOPED_TRACE(name);
        // The blank at the end makes the file name match as a whole, so a save of another file
        // whose name merely begins the same is not counted.
        const std::string save = std::string("save ") + name + " ";
        const std::string warning = std::string("log warning: Save file \"") + name + "\"";
        const auto isSave = [&save](const std::string& line) { return line.starts_with(save); };
        const auto isWarning = [&warning](const std::string& line) { return line.starts_with(warning); };
        // Searches backwards from the given end. base() turns the reverse iterator into a forward
        // one that points just behind the line found, so a save at index 7 gives 8. If there is no
        // save, the result is lines.begin(), which is what the check on firstLaunch rules out.
        const auto lastSaveBefore
            = [&](auto end) { return std::find_if(std::make_reverse_iterator(end), lines.rend(), isSave).base(); };
        const auto firstLaunch = lastSaveBefore(restart);
        const auto secondLaunch = lastSaveBefore(lines.end());
        ASSERT_NE(firstLaunch, lines.begin());
        // Without a save in the second launch the search would run back into the first and return
        // a position no later than the restart line. Being greater than it proves that the save
        // belongs to the second launch.
        ASSERT_GT(secondLaunch, restart);
        // The range starts behind the last save of that launch, so a warning about an earlier
        // write cannot satisfy the check.
        EXPECT_NE(std::find_if(firstLaunch, restart, isWarning), restart);
        EXPECT_NE(std::find_if(secondLaunch, lines.end(), isWarning), lines.end());
        for (const auto& line : lines) {
            if (isWarning(line)) {
                EXPECT_THAT(line, HasSubstr("was not written"));
            }
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(dataDir / "setting.data"));
}

TEST_F(RunnerFaultsTest, APipeOrALinkToNothingInPlaceOfASaveFileIsOneErrorLineAndLeftAlone)
{
    // The folder must exist before the pipe and the link can be made in it, as the app has not run
    // yet.
    std::filesystem::create_directories(dataDir);
    // Opening a named pipe for reading normally blocks until something opens it for writing. The
    // type therefore has to be checked before the file is opened, or the run would hang here.
    ASSERT_EQ(::mkfifo((dataDir / "notification.dat").c_str(), 0644), 0);
    std::filesystem::create_symlink("nowhere", dataDir / "setting.data");

    const auto run = RunScenario(Options(), "wait 3\nexpect screen SelectModeView\n");

    ASSERT_EQ(run.status, RunStatus::Passed) << run.err;
    const auto lines = run.TraceLines();
    const auto count = [&lines](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(),
            [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    // The two counts belong together: one line in the whole trace mentions the file, and one line
    // has the full explanation, so they are the same line. A second report, or a save line for
    // that file, would raise the first count to 2.
    EXPECT_EQ(count("notification.dat"), 1);
    EXPECT_EQ(count("(" + (dataDir / "notification.dat").string() + ") is a named pipe, not a regular file"), 1);
    EXPECT_EQ(count("setting.data"), 1);
    EXPECT_EQ(count("(" + (dataDir / "setting.data").string() + ") is a symbolic link to nothing"), 1);
    // The scheduler's record may hold the first play: nothing is scheduled anew.
    EXPECT_EQ(count("notification send"), 0);
    // symlink_status and read_symlink look at the entry itself and do not follow it. The pipe must
    // still be a pipe, and the link must still point to the same name, which shows that no save
    // was put in their place.
    EXPECT_EQ(std::filesystem::symlink_status(dataDir / "notification.dat").type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(std::filesystem::read_symlink(dataDir / "setting.data"), "nowhere");
}

TEST_F(RunnerFaultsTest, BothTracesAndTheMessagesEscapeWhatReordersOrBreaksALine)
{
    // The literal is split because a hex escape takes in every hex digit that follows: "\xae"
    // directly before b would be read as one number too large for a char. The pieces are joined
    // again by the compiler.
    const std::string link = "deeplink prankcall:a\xe2\x80\xae"
                             "b\xe2\x81\xa6"
                             "c\xe2\x80\xa8"
                             "d\xe2\x80\xa9"
                             "e:\n";
    auto options = Options();
    const auto text = RunScenario(options, "wait 3\n" + link);
    ASSERT_EQ(text.status, RunStatus::Passed) << text.err;
    EXPECT_THAT(text.out,
        HasSubstr("DeepLinkHandle(prankcall:a\\xe2\\x80\\xaeb\\xe2\\x81\\xa6c\\xe2\\x80\\xa8d"
                  "\\xe2\\x80\\xa9e:)\n"));

    std::filesystem::remove_all(dataDir);
    options.trace = prankcall::TraceFormat::Json;
    const auto json = RunScenario(options, "wait 3\n" + link);
    ASSERT_EQ(json.status, RunStatus::Passed) << json.err;
    EXPECT_THAT(json.out, HasSubstr(R"(DeepLinkHandle(prankcall:a\u202eb\u2066c\u2028d\u2029e:))"));
    for (const auto& run : { text, json }) {
        EXPECT_THAT(run.out, Not(HasSubstr("\xe2\x80\xae")));
        EXPECT_THAT(run.out, Not(HasSubstr("\xe2\x80\xa8")));
    }

    std::filesystem::remove_all(dataDir);
    const auto failed = RunScenario(Options(),
        "wait 1\nexpect screen a\xe2\x80\xae"
        "b\n");
    EXPECT_EQ(failed.status, RunStatus::Failed);
    EXPECT_THAT(failed.err, HasSubstr("expected screen a\\xe2\\x80\\xaeb, got"));
}

TEST_F(RunnerFaultsTest, AnItemIndexIsDigitsOnlyAndItsMessageEscaped)
{
    struct Case {
        std::string line;
        std::string message;
    };
    // Common number parsers accept a sign, so "-0" would pass as 0 and "+1" as 1; the rule here is
    // digits and nothing else. The fourth row puts an escape character into the index, and the
    // message must show it as \x1b both in the index and in the full address.
    const Case cases[] = {
        { "tap SelectModeView/List[-0]/Button", "an item's index is a whole number from 0, not '-0'" },
        { "tap SelectModeView/List[+1]/Button", "not '+1'" },
        { "tap SelectModeView/List[-1]/Button", "not '-1'" },
        { "tap SelectModeView/List[\x1b[2J]/Button", "not '\\x1b[2J' in 'SelectModeView/List[\\x1b[2J]/Button'" },
        { "scroll SelectModeView/List -0", "scroll needs NAME/LIST N" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto run = RunScenario(Options(), c.line + "\n");
        EXPECT_EQ(run.status, RunStatus::Malformed);
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_THAT(run.err, Not(HasSubstr("\x1b")));
    }
}

TEST_F(RunnerFaultsTest, WaitUntilFindsTheTextAnywhereInALineAndEachLineOnce)
{
    struct Case {
        const char* scenario;
        RunStatus status;
    };
    // An unquoted trailing number is the limit, so "run launch 1" searches for "run launch" for
    // one second, and "run launch 1 5" searches for "run launch 1" for five. The texts of the
    // first row begin or end in the middle of a word. The last row has two blanks, which are not
    // folded into one, so it finds nothing.
    const Case cases[] = {
        { "wait until scree\nwait until en FirstView hid\nwait until n hidden\n", RunStatus::Passed },
        { "wait until run launch 1\nexpect no trace run launch 1\n", RunStatus::Passed },
        // The line the first wait took is behind the second one.
        { "wait until run launch 1\nwait until run launch 1 5\n", RunStatus::Failed },
        { "wait until run  launch 1 2\n", RunStatus::Failed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        std::filesystem::remove_all(dataDir);
        const auto run = RunScenario(Options(), c.scenario);
        EXPECT_EQ(run.status, c.status) << run.err;
    }
}

TEST_F(RunnerFaultsTest, AnExpectFileLineTheRunnerCannotHonourIsMalformedWhenTheScenarioIsRead)
{
    using namespace std::string_literals;
    // One level more than the 256 that are allowed, to test the bound exactly.
    const std::string deep(257, '[');
    struct Case {
        std::string line;
        std::string message;
    };
    // The line with \0 needs the s suffix and a std::string member: as a plain C string it would
    // end at that byte, and the rest of the command would be lost. The 200000 open brackets are
    // never closed, yet the message is about depth, so the bound has to apply while the value is
    // being read and not after.
    const Case cases[] = {
        { "expect file a/b x 1", "needs the name of a save file, not 'a/b', which is not a plain file name" },
        { "expect file .. x 1", "not '..', which is not a plain file name" },
        { "expect file /etc/passwd x 1", "not '/etc/passwd', which is not a plain file name" },
        { "expect file .lock x 1", "not '.lock', which is the data folder's lock file" },
        { "expect file x.savetmp x 1", "not 'x.savetmp', which ends with the temporary suffix .savetmp" },
        // The message goes on past the byte that would have ended it.
        { "expect file a\0b x 1"s, "not 'a\\x00b', which is not a plain file name" },
        { "expect file setting.data isSoundOn \"\xff\"", "needs a value in UTF-8, not '\"\\xff\"'" },
        { "expect file setting.data isSoundOn " + deep + std::string(257, ']'),
            "nests arrays and objects at most 256 deep" },
        { "expect file setting.data isSoundOn " + std::string(200000, '['),
            "nests arrays and objects at most 256 deep" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto run = RunScenario(Options(), "wait 1\n" + c.line + "\n");
        EXPECT_EQ(run.status, RunStatus::Malformed);
        EXPECT_THAT(run.err, HasSubstr("t.scenario:2: expect file"));
        EXPECT_THAT(run.err, HasSubstr(c.message));
        // An empty trace shows that not even the valid "wait 1" on the first line was carried out.
        EXPECT_TRUE(run.trace.empty());
    }
    // As deep as the app's JSON reader goes is a value like any other.
    const auto run = RunScenario(Options(),
        "wait 1\nexpect file setting.data isSoundOn " + std::string(256, '[') + std::string(256, ']') + "\n");
    // Failed instead of Malformed is the point: 256 levels are accepted, the file is read, and the
    // comparison with its true is what fails.
    EXPECT_EQ(run.status, RunStatus::Failed);
    EXPECT_THAT(run.err, HasSubstr("expected setting.data isSoundOn = [[[["));
    EXPECT_THAT(run.err, HasSubstr(", got true"));
}

TEST_F(RunnerFaultsTest, AFieldTooDeepOrTooLongToShowIsShownInPart)
{
    std::filesystem::create_directories(dataDir);
    const std::size_t depth = 200000;
    // The file is far deeper than an expected value may be, so comparing and printing it must cope
    // with a depth that no expectation could state. Its last object has "b" before "a" to show
    // that the printed form does not keep the file's order.
    std::ofstream(dataDir / "extra.data")
        << R"({"deep":)" << std::string(depth, '[') << std::string(depth, ']') << R"(,"long":")"
        << std::string(5000, 'x') << R"(","kinds":[1,"\u0000\u202e",{"b":null,"a":2.5}]})";
    struct Case {
        std::string line;
        std::string got;
    };
    const Case cases[] = {
        { "expect file extra.data deep 1", ", got " + std::string(200, '[') + "...\n" },
        { "expect file extra.data deep [[1]]", ", got " + std::string(200, '[') + "...\n" },
        { "expect file extra.data long 1", ", got \"" + std::string(199, 'x') + "...\n" },
        // The form that JSON writes, escaped as the trace escapes.
        { "expect file extra.data kinds 1",
            R"(, got [1,"\\u0000\xe2\x80\xae",{"a":2.5,"b":null}])"
            "\n" },
    };
    // Unlike the other loops that run the app, this one must not clear dataDir between cases,
    // since that would delete extra.data.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto run = RunScenario(Options(), c.line + "\n");
        EXPECT_EQ(run.status, RunStatus::Failed) << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.got));
    }
}

} // namespace

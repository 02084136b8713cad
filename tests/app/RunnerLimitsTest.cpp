/*
 * Checks the bounds a run puts on its scenario and options: numbers, clocks, file sizes, quoted
 * error text, the trace window and the escaping of printed text. The fixture's tests take
 * Options(), hand scenario text to RunScenario or a path to RunFile, and judge the status, error
 * text, output and launch count that come back. An error in a scenario line starts with the
 * scenario's name and line, as in t.scenario:2, so the expected texts begin there. The two
 * EscapedText tests call the function directly and need no app. Runs of one test share dataDir, so
 * data saved by one run is there for the next unless the test removes it.
 */
#include "tests/app/AppTestSupport.h"

#include "app/ScenarioRules.h"
#include "host/engine/Log.h"
#include "host/engine/Trace.h"

#include <gmock/gmock.h>

#include <fstream>
#include <string>

namespace {

using app_test::RunFile;
using app_test::RunScenario;
using prankcall::RunOptions;
using prankcall::RunStatus;
using prankcall::ScenarioLimits;
using testing::HasSubstr;
using testing::Not;

// Runs that a hostile scenario or option would make unbounded, or that the
// app could not honour.
class RunnerLimitsTest : public app_test::RunnerFixture {
protected:
    // The file lies beside the data folder, at its path plus .scenario, so that a test can remove
    // dataDir and keep its scenario. A second call in one test overwrites the first text.
    std::filesystem::path WriteScenario(const std::string& text) const
    {
        // An ofstream creates no folders, so the parent has to be there first. Creating a folder
        // that already exists is no error.
        std::filesystem::create_directories(dataDir.parent_path());
        const auto file = dataDir.string() + ".scenario";
        // The unnamed stream is destroyed at the end of this statement, which closes the file
        // before its path is returned. Binary mode keeps a newline one byte long, which the tests
        // of exact sizes count on.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    void TearDown() override
    {
        // The scenario lies outside dataDir and needs its own removal. For a test that wrote none,
        // remove finds nothing and returns false.
        std::filesystem::remove(dataDir.string() + ".scenario");
        DataFolderTest::TearDown();
    }
};

TEST_F(RunnerLimitsTest, ValuesTheRunnerCannotHonourAreMalformedWithTheirLine)
{
    // 10000001 is one past the longest wait. 2147483647 still fits a 32-bit int but is above the
    // limit for frames, while the next number overflows 64 bits as well. A clock argument that
    // starts with + is read as hours, so +001-01-01T00:00 gets the message about hours and
    // -001-01-01T00:00 the one about the date form.
    ExpectEachMalformed({
        { "wait 1\nwait 1e300\n", "t.scenario:2: wait needs a number of seconds from 0 to 10000000, not '1e300'" },
        { "wait 10000001\n", "t.scenario:1: wait needs a number of seconds from 0 to 10000000" },
        { "wait until screen 1e300\n", "t.scenario:1: wait until needs a positive number of seconds, not '1e300'" },
        { "frames 2147483647\n", "t.scenario:1: frames needs a whole number of frames from 0 to 600000000" },
        { "frames 99999999999999999999\n", "t.scenario:1: frames needs a whole number of frames" },
        { "clock +250000000\n", "t.scenario:1: clock +HOURS needs a number of hours from 0 to 87831216" },
        { "clock +-100000000\n", "t.scenario:1: clock +HOURS needs a number of hours" },
        { "clock -1e12\n", "t.scenario:1: clock needs YYYY-MM-DDTHH:MM or +HOURS" },
        { "clock 0000-01-01T00:00\n", "t.scenario:1: clock needs YYYY-MM-DDTHH:MM or +HOURS (years 1 to 9999)" },
        { "clock -001-01-01T00:00\n", "t.scenario:1: clock needs YYYY-MM-DDTHH:MM" },
        { "clock +001-01-01T00:00\n", "t.scenario:1: clock +HOURS needs a number of hours" },
    });
}

TEST_F(RunnerLimitsTest, AClockThatWouldLeaveItsYearsIsMalformedAtTheLineThatMovesIt)
{
    struct Case {
        const char* clock;
        const char* text;
        const char* message;
    };
    // Each line here is well formed, and only the clock it meets makes it fail: 20:00 on the last
    // day of 9999 plus 5 hours is 01:00 in the year 10000. 87831216 is the largest number of hours
    // the line accepts, yet the years 1 to 9999 hold only 87649416. The line number in the message
    // is that of the line that moves the clock too far, not of the first line that runs.
    const Case cases[] = {
        // Before the app starts, after it started, and by the app's own time.
        { "9999-12-31T20:00", "clock +5\nwait 1\n", "t.scenario:1: The device clock would leave the years 1 to 9999" },
        { "9999-12-31T20:00", "wait 1\nclock +5\nwait 1\n",
            "t.scenario:2: The device clock would leave the years 1 to 9999" },
        { "9999-12-31T23:59", "wait 1\nwait 120\nwait 1\n",
            "t.scenario:2: The device clock would leave the years 1 to 9999" },
        { "0001-01-01T00:00", "wait 1\nclock +87831216\n",
            "t.scenario:2: The device clock would leave the years 1 to 9999" },
    };
    for (const Case& c : cases) {
        // Data saved by the case before would turn this run into a later launch, so each case
        // starts without a folder.
        std::filesystem::remove_all(dataDir);
        RunOptions options = Options();
        options.clock = c.clock;
        const auto result = RunScenario(options, c.text);
        EXPECT_EQ(result.status, RunStatus::Malformed) << c.text;
        EXPECT_THAT(result.err, HasSubstr(c.message)) << c.text;
    }
}

TEST_F(RunnerLimitsTest, ClockOptionsOutsideTheYearsAreMalformed)
{
    // All four strings are sixteen characters long, just as a valid YYYY-MM-DDTHH:MM is, so a
    // check of the length alone would let them through.
    for (const char* clock : { "0000-12-31T10:00", "-001-01-01T10:00", "+999-01-01T10:00", "10000-01-01T10:0" }) {
        RunOptions options = Options();
        options.clock = clock;
        const auto result = RunScenario(options, "wait 1\n");
        EXPECT_EQ(result.status, RunStatus::Malformed) << clock;
        EXPECT_THAT(result.err, HasSubstr("in the years 1 to 9999")) << clock;
        // No launch means that the option was refused before the app started, not when its clock
        // was first read.
        EXPECT_EQ(result.launches, 0) << clock;
    }
}

TEST_F(RunnerLimitsTest, ErrorMessagesQuoteAtMostTheFirstCharactersOfALine)
{
    const std::string word(100000, 'x');
    // One character fewer than the limit leaves room for a quote that starts with something other
    // than x, such as the + of the clock argument.
    const std::string shown(ScenarioLimits::QuotedChars - 1, 'x');
    for (const std::string& line :
        { word, "wait " + word, "clock +" + word, "tap " + word, "remote " + word + " 1", "expect " + word }) {
        auto options = Options();
        // A remote line needs the scripted bridge. With another one it would be refused for that
        // reason, and its long argument would not be what the message is about.
        options.bridge = prankcall::BridgeKind::Scripted;
        const auto result = RunScenario(options, line + "\n");
        EXPECT_EQ(result.status, RunStatus::Malformed) << line.substr(0, 20);
        EXPECT_THAT(result.err, HasSubstr(shown + "'...")) << line.substr(0, 20);
        // The bound covers the whole message, prefix and hint included, so a message that quoted
        // the word of 100000 characters in a second place would fail here.
        EXPECT_LT(result.err.size(), 2 * ScenarioLimits::QuotedChars) << result.err.substr(0, 400);
    }
}

TEST_F(RunnerLimitsTest, AScenarioThatIsNoRegularFileOrTooLargeIsRefused)
{
    std::filesystem::create_directories(dataDir);
    const std::string large(ScenarioLimits::MaxScenarioBytes + 1, '#');
    struct Case {
        std::filesystem::path file;
        const char* message;
    };
    // Reading /dev/zero yields zero bytes without end, so it has to be refused by its kind and not
    // by counting what was read. The 1048576 here and in the test of standard input must agree
    // with MaxScenarioBytes as the message prints it.
    const Case cases[] = {
        { dataDir, "is not a regular file" },
        { "/dev/zero", "is not a regular file" },
        { WriteScenario(large), "is larger than 1048576 bytes" },
    };
    for (const Case& c : cases) {
        RunOptions options = Options();
        options.scenario = c.file;
        const auto result = RunFile(options);
        EXPECT_EQ(result.status, RunStatus::Malformed) << c.file;
        EXPECT_THAT(result.err, HasSubstr(c.message)) << c.file;
        EXPECT_EQ(result.launches, 0) << c.file;
    }
    // Up to the limit a scenario runs.
    RunOptions options = Options();
    // The newline and "wait 1" are 7 bytes, so the file is exactly MaxScenarioBytes long. It also
    // shows that the last line needs no newline at its end.
    options.scenario = WriteScenario(std::string(ScenarioLimits::MaxScenarioBytes - 7, '#') + "\nwait 1");
    EXPECT_EQ(RunFile(options).status, RunStatus::Passed);
}

TEST_F(RunnerLimitsTest, AScenarioOnStandardInputHasTheSameLimit)
{
    std::istringstream large(std::string(ScenarioLimits::MaxScenarioBytes + 1, '#'));
    RunOptions options = Options();
    options.scenario = "-";
    // The scenario path "-" makes the run read this stream. The options hold only a pointer, so
    // the stream must live until RunFile returns.
    options.input = &large;
    const auto refused = RunFile(options);
    EXPECT_EQ(refused.status, RunStatus::Malformed);
    EXPECT_THAT(refused.err, HasSubstr("the scenario on standard input is larger than 1048576 bytes"));
    EXPECT_EQ(refused.launches, 0);

    std::istringstream limit(std::string(ScenarioLimits::MaxScenarioBytes - 20, '#') + "\nwait 1\nexpect rows\n");
    options.input = &limit;
    const auto read = RunFile(options);
    EXPECT_EQ(read.status, RunStatus::Malformed);
    EXPECT_THAT(read.err, HasSubstr("<stdin>:3: expect rows needs NAME/LIST N"));
}

TEST_F(RunnerLimitsTest, AFieldIndexThatDoesNotFitIsAFailedExpectation)
{
    // The line parses, so the status is Failed and not Malformed: an index too large for an
    // integer counts as a field that is not there. The wait gives the app time to write
    // notification.dat, without which the message would be about the file.
    const auto result
        = RunScenario(Options(), "wait 3\nexpect file notification.dat notificationIds.99999999999999999999999 1\n");
    EXPECT_EQ(result.status, RunStatus::Failed) << result.err;
    EXPECT_THAT(result.err,
        HasSubstr("t.scenario:2: expected notification.dat notificationIds.99999999999999999999999"
                  " = 1, got no field notificationIds.99999999999999999999999"));
}

TEST_F(RunnerLimitsTest, TheTextTraceEscapesControlCharactersAndInvalidUtf8)
{
    const auto result
        = RunScenario(Options(), "wait 3\ndeeplink prankcall:\x1b[2J\x07\xff\xc3\x28\xc2\x85\\x/\xc3\xa9:\n");
    ASSERT_EQ(result.status, RunStatus::Passed) << result.err;
    // \xc3 opens a two-byte character but ( cannot continue it, so only \xc3 is escaped and (
    // stays. \xc2\x85 is valid UTF-8, yet it encodes the control character U+0085, so both bytes
    // are escaped. The backslash is doubled, and \xc3\xa9, a printable letter, passes unchanged.
    EXPECT_THAT(
        result.out, HasSubstr("bridge DeepLinkHandle(prankcall:\\x1b[2J\\x07\\xff\\xc3(\\xc2\\x85\\\\x/\xc3\xa9:)\n"));
    EXPECT_THAT(result.out, Not(HasSubstr("\x1b")));
    EXPECT_THAT(result.out, Not(HasSubstr("\xff")));
    // The trace itself, which expectations search, holds the text as it was.
    EXPECT_TRUE(result.TraceHas("DeepLinkHandle(prankcall:\x1b[2J\x07\xff\xc3\x28\xc2\x85\\x/\xc3\xa9:)"));
}

TEST(ScenarioRulesTest, EscapedTextIsVisibleAndReversible)
{
    struct Case {
        // A std::string and not a C string, because one case holds a zero byte in the middle of
        // its text.
        std::string text;
        std::string escaped;
    };
    // Doubling the backslash is what makes the result reversible: a real newline becomes \n, while
    // a backslash followed by the letter n becomes \\n. Sequences that are cut short, overlong or
    // surrogates are written out byte by byte, but the replacement character is valid text of its
    // own and stays.
    const Case cases[] = {
        { "plain text, \xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x9e",
            "plain text, \xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x9e" },
        { "a\\nb", "a\\\\nb" },
        { "a\nb\r\tc", "a\\nb\\r\\tc" },
        { std::string("nul\0end", 7), "nul\\x00end" },
        { "\x1b]0;title\x07\x7f", "\\x1b]0;title\\x07\\x7f" },
        { "c1 \xc2\x9b", "c1 \\xc2\\x9b" },
        { "cut \xe2\x82", "cut \\xe2\\x82" },
        { "stray \x80 overlong \xc0\xaf surrogate \xed\xa0\x80",
            "stray \\x80 overlong \\xc0\\xaf surrogate \\xed\\xa0\\x80" },
        { "replacement \xef\xbf\xbd", "replacement \xef\xbf\xbd" },
        // What reorders or breaks a line: bidirectional controls, line and paragraph separators.
        { "rlo \xe2\x80\xae lre \xe2\x80\xaa lri \xe2\x81\xa6 pdi \xe2\x81\xa9",
            "rlo \\xe2\\x80\\xae lre \\xe2\\x80\\xaa lri \\xe2\\x81\\xa6 pdi \\xe2\\x81\\xa9" },
        { "ls \xe2\x80\xa8 ps \xe2\x80\xa9", "ls \\xe2\\x80\\xa8 ps \\xe2\\x80\\xa9" },
        // Their neighbours stay as they are.
        { "\xe2\x80\xa7 \xe2\x80\xaf \xe2\x81\xa5 \xe2\x81\xaa",
            "\xe2\x80\xa7 \xe2\x80\xaf \xe2\x81\xa5 \xe2\x81\xaa" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(prankcall::EscapedText(c.text), c.escaped);
    }
}

// Long plain runs are scanned several bytes at a time: a byte to escape is
// found at every place of a run, and the bytes next to the escaped ones in
// value stay as they are.
TEST(ScenarioRulesTest, EscapedTextFindsEveryByteToEscapeInALongRun)
{
    struct Special {
        char byte;
        std::string escaped;
    };
    const Special specials[] = { { '\\', "\\\\" }, { '\n', "\\n" }, { '\0', "\\x00" }, { '\x1f', "\\x1f" },
        { '\x7f', "\\x7f" }, { '\x80', "\\x80" }, { '\xff', "\\xff" } };
    // Sixteen characters, among them the neighbours of the special bytes: space follows \x1f, ~
    // precedes \x7f, and [ and ] stand on either side of the backslash. A comparison that is off
    // by one would escape one of them.
    const std::string plain = " ~[]AZaz09!/{}`|";
    for (const Special& special : specials) {
        // The bound is inclusive, so the byte is also tried after the last character, which makes
        // 17 places in all.
        for (std::size_t at = 0; at <= plain.size(); ++at) {
            std::string text = plain;
            text.insert(at, 1, special.byte);
            const std::string expected = plain.substr(0, at) + special.escaped + plain.substr(at);
            EXPECT_EQ(prankcall::EscapedText(text), expected) << "byte " << int(special.byte) << " at " << at;
        }
    }
    EXPECT_EQ(prankcall::EscapedText(plain + plain), plain + plain);
}

TEST_F(RunnerLimitsTest, ExpectTraceLooksBackOnlyAWindowOfLines)
{
    // The collapsible banner reloads every second, two lines each.
    const int seconds = static_cast<int>(ScenarioLimits::TraceWindow);
    // With a window of 4096 lines this waits 4096 seconds of app time, and two lines a second
    // print about 8192 lines. The launch line from the start has left the window by then, while
    // the latest banner lines are still in it.
    const std::string longWait = "wait " + std::to_string(seconds) + "\n";
    const auto early = RunScenario(Options(), longWait + "expect trace run launch 1\n");
    EXPECT_EQ(early.status, RunStatus::Failed);
    EXPECT_THAT(early.err, HasSubstr("got none among the 4096 latest lines"));

    std::filesystem::remove_all(dataDir);
    const auto late = RunScenario(Options(), longWait + "expect trace LoadCollapsibleBanner\n");
    EXPECT_EQ(late.status, RunStatus::Passed) << late.err;
    // Everything was printed all the same.
    EXPECT_THAT(late.out, HasSubstr("run launch 1\n"));
    // The trace handed back to the test is not cut to the window, unlike what expect trace
    // searches.
    EXPECT_GT(late.trace.size(), 2 * ScenarioLimits::TraceWindow);
}

// The recorder's window is the one place a run keeps its trace: neither the
// host trace nor the host log holds the lines of a long run besides.
TEST_F(RunnerLimitsTest, ALongRunKeepsItsLinesOnlyInTheWindow)
{
    const auto result = RunScenario(Options(), "wait 600\n");
    EXPECT_EQ(result.status, RunStatus::Passed) << result.err;
    // Shows that the run did log something. Without this check the empty log below could simply
    // mean that nothing was written to it.
    EXPECT_THAT(result.out, HasSubstr("\nlog info: "));
    EXPECT_TRUE(host::Trace::Entries().empty());
    EXPECT_TRUE(host::Log::Lines().empty());
}

} // namespace

/*
 * Checks what DLog writes to the host log: the level, the text, the colour tag, and whether a line
 * appears at all. A call passes the switch for its kind first, then the object is turned into
 * text, then a non-default colour wraps it in a tag, and the result is read back through
 * host::Log. The switches and the log are shared static state, so tests that need an exact line
 * count clear the log between rounds, and the process reset turns the switches back on. The colour
 * table and channel conversion behind the tags are tested directly as well.
 */
#include "src/core/DLog.h"

#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/LogHelper.h"
#include "src/core/LogToConsole.h"
#include "src/data/SoundConfig.h"

#include "tests/support/HostTest.h"

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace prankcall {
namespace {

// Has to equal the table key in all four channels, alpha included, for the lookups below to find
// it.
constexpr Color kMagenta { 1.0F, 0.0F, 1.0F, 1.0F };

class DLogTest : public testing_support::HostTest {
protected:
    static std::vector<host::LogLine> Lines() { return host::Log::Lines(); }

    // Demands that the log holds exactly one line, so clear it before a second use in the same
    // test. The ASSERT leaves this helper but not the calling test; it is there to keep lines[0]
    // from being read when the log is empty.
    static void ExpectOnlyLine(host::LogLevel level, const std::string& text)
    {
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_EQ(lines[0].level, level);
        EXPECT_EQ(lines[0].text, text);
    }
};

// Counts how often its text form is built.
struct CountingObject {
    // A pointer, so that copies of the object count into the same variable and the const
    // operator<< can still change it. The variable must outlive the logging call.
    int* formatted;
};
std::ostream& operator<<(std::ostream& stream, const CountingObject& object)
{
    ++*object.formatted;
    return stream << "counted";
}

TEST_F(DLogTest, PlainLineGoesToTheInformationLogUntagged)
{
    DLog::Log("hello");
    ExpectOnlyLine(host::LogLevel::Info, "hello");
}

TEST_F(DLogTest, MagentaLineIsWrappedInItsColourTag)
{
    DLog::Log("hello", kMagenta);
    ExpectOnlyLine(host::LogLevel::Info, "<color=#ff00ff>hello</color>");
}

// A colour counts as default when its squared distance from the all-zero colour is below the
// threshold, and a default colour gets no tag.
TEST_F(DLogTest, ColourAtTheEqualityThresholdIsNotDefault)
{
    // 1e-5 squared in single precision is exactly the threshold: not below it.
    const float atThreshold = 1e-5F;
    ASSERT_EQ(atThreshold * atThreshold, 9.9999994e-11F);
    const float belowThreshold = std::nextafter(atThreshold, 0.0F);

    DLog::Log("near", Color { belowThreshold, 0.0F, 0.0F, 0.0F });
    // Three channels of 1e-6 add up to about 3e-12, far below the threshold of about 1e-10.
    DLog::Log("tiny", Color { 0.0F, 1e-6F, 1e-6F, 1e-6F });
    DLog::Log("at", Color { atThreshold, 0.0F, 0.0F, 0.0F });

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0].text, "near");
    EXPECT_EQ(lines[1].text, "tiny");
    // The tag appears although the channel itself still rounds to 0: 1e-5 * 255 is 0.00255.
    EXPECT_EQ(lines[2].text, "<color=#000000>at</color>");
}

TEST_F(DLogTest, ColourOutsideTheTableGivesTheSameTextComputed)
{
    // Alpha is part of the table key but not of the hex text. Half-transparent magenta therefore
    // misses the table, and computing its text from the channels gives the same #ff00ff.
    const Color translucentMagenta { 1.0F, 0.0F, 1.0F, 0.5F };
    const auto& table = LogToConsole::HexColorDict();
    EXPECT_NE(table.find(kMagenta), table.end());
    EXPECT_EQ(table.find(translucentMagenta), table.end());

    DLog::Log("x", translucentMagenta);
    ExpectOnlyLine(host::LogLevel::Info, "<color=#ff00ff>x</color>");
}

TEST_F(DLogTest, HexTableHoldsNineColoursGreyOnce)
{
    const auto& table = LogToConsole::HexColorDict();
    EXPECT_EQ(table.size(), 9U);
    // The table texts agree with the channel conversion: 0.92156863 * 255 is 235, or eb, and 0.5 *
    // 255 is 127.5, which goes to the even 128, or 80.
    const std::pair<Color, std::string> expected[] = {
        { { 1.0F, 0.0F, 0.0F, 1.0F }, "#ff0000" },
        { { 1.0F, 0.92156863F, 0.015686275F, 1.0F }, "#ffeb04" },
        { { 0.0F, 1.0F, 0.0F, 1.0F }, "#00ff00" },
        { { 0.0F, 0.0F, 1.0F, 1.0F }, "#0000ff" },
        { { 1.0F, 1.0F, 1.0F, 1.0F }, "#ffffff" },
        { { 0.0F, 0.0F, 0.0F, 1.0F }, "#000000" },
        { { 0.5F, 0.5F, 0.5F, 1.0F }, "#808080" },
        { { 0.0F, 1.0F, 1.0F, 1.0F }, "#00ffff" },
        { kMagenta, "#ff00ff" },
    };
    for (const auto& [color, hex] : expected) {
        const auto found = table.find(color);
        ASSERT_NE(found, table.end()) << hex;
        EXPECT_EQ(found->second, hex);
    }
}

TEST_F(DLogTest, ChannelConversionClampsAndRoundsHalvesToEven)
{
    const float twoAndAHalf = 2.5F / 255.0F;
    const float threeAndAHalf = 3.5F / 255.0F;
    // These two checks make sure the inputs scale back to exact halves. With a slight rounding
    // error the conversion would see no tie, and the results 2 and 4 would prove nothing about
    // ties.
    ASSERT_EQ(twoAndAHalf * 255.0F, 2.5F);
    ASSERT_EQ(threeAndAHalf * 255.0F, 3.5F);

    EXPECT_EQ(ToByteChannel(0.5F), 128);
    EXPECT_EQ(ToByteChannel(twoAndAHalf), 2);
    EXPECT_EQ(ToByteChannel(threeAndAHalf), 4);
    EXPECT_EQ(ToByteChannel(-0.25F), 0);
    EXPECT_EQ(ToByteChannel(1.75F), 255);
    // Converting NaN to an integer has no defined result in C++, so it needs a fixed answer, 0.
    EXPECT_EQ(ToByteChannel(std::nanf("")), 0);

    // Small values keep their leading zero, so 0x07 becomes 07, and the fourth channel is left
    // out.
    EXPECT_EQ(LogHelper::ColorToHex(Color32 { 0x0A, 0xB0, 0x07, 0x00 }), "#0ab007");
    EXPECT_EQ(LogHelper::AddColorTag("text", "#123456"), "<color=#123456>text</color>");
}

TEST_F(DLogTest, EmptyObjectsReadNull)
{
    const char* noText = nullptr;
    // The shared pointer is a temporary and dies at the end of this statement, which leaves the
    // weak pointer expired.
    std::weak_ptr<int> expired = std::make_shared<int>(1);
    DLog::Log(nullptr);
    // A typed null char pointer is a separate case from the nullptr literal. Streaming one breaks
    // a precondition of the standard library, so it has to be caught before the text is built.
    DLog::Log(noText);
    DLog::Log(std::shared_ptr<int> {});
    DLog::Log(std::optional<std::string> {});
    DLog::Log(expired);

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 5U);
    for (const auto& line : lines) {
        EXPECT_EQ(line.text, DLog::STR_NULL);
    }
    EXPECT_EQ(DLog::STR_NULL, "Null");
}

TEST_F(DLogTest, ObjectsWriteTheirOwnTextForm)
{
    // Held for the whole test so that the weak pointer made from it can still be locked.
    const auto shared = std::make_shared<int>(7);
    std::weak_ptr<int> live = shared;
    DLog::Log(std::string("text"));
    DLog::Log(42);
    DLog::Log(true);
    DLog::Log(shared);
    DLog::Log(live);
    DLog::Log(std::optional<std::string> { "set" });
    DLog::Log(SoundType::FAKEMESSAGE);
    // An empty string is a value, not a missing object, so it logs an empty line instead of
    // "Null".
    DLog::Log(std::string());

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 8U);
    EXPECT_EQ(lines[0].text, "text");
    EXPECT_EQ(lines[1].text, "42");
    // Streams print a bool as 1 unless told otherwise, so the word form has to be chosen on
    // purpose.
    EXPECT_EQ(lines[2].text, "true");
    // A smart pointer logs the value it points to, not its address.
    EXPECT_EQ(lines[3].text, "7");
    EXPECT_EQ(lines[4].text, "7");
    EXPECT_EQ(lines[5].text, "set");
    EXPECT_EQ(lines[6].text, "FAKEMESSAGE");
    EXPECT_EQ(lines[7].text, "");
}

TEST_F(DLogTest, KindsGoToTheirHostLevels)
{
    // The host side has three levels here, so Assert and Exception share Error with the plain
    // error kind.
    const std::pair<LogKind, host::LogLevel> cases[] = {
        { LogKind::Info, host::LogLevel::Info },
        { LogKind::Warning, host::LogLevel::Warning },
        { LogKind::Error, host::LogLevel::Error },
        { LogKind::Assert, host::LogLevel::Error },
        { LogKind::Exception, host::LogLevel::Error },
    };
    for (const auto& [kind, level] : cases) {
        host::Log::Clear();
        DLog::LogImpl(kind, "line", DLog::DEFAULT_COLOR);
        ExpectOnlyLine(level, "line");
    }
}

TEST_F(DLogTest, InfoSwitchSilencesLogButNotErrorsNorTheHostsOwnLines)
{
    DLog::enableLogInfo = false;
    DLog::Log("quiet");
    DLog::Log("quiet", kMagenta);
    DLog::LogError("loud");
    // Goes straight to the host log and so does not pass the switch.
    host::Log::Info("host line");

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].level, host::LogLevel::Error);
    EXPECT_EQ(lines[0].text, "loud");
    EXPECT_EQ(lines[1].level, host::LogLevel::Info);
    EXPECT_EQ(lines[1].text, "host line");
}

TEST_F(DLogTest, SwitchesGateTheirKindsAndAssertAndExceptionAlwaysPass)
{
    DLog::enableLogError = false;
    DLog::enableLogInfo = false;
    DLog::enableLogWarning = false;

    EXPECT_FALSE(DLog::CanLog(LogKind::Info));
    EXPECT_FALSE(DLog::CanLog(LogKind::Warning));
    EXPECT_FALSE(DLog::CanLog(LogKind::Error));
    DLog::LogError("error");
    DLog::LogImpl(LogKind::Warning, "warning", DLog::DEFAULT_COLOR);
    DLog::LogImpl(LogKind::Assert, "assert", DLog::DEFAULT_COLOR);
    DLog::LogImpl(LogKind::Exception, "exception", DLog::DEFAULT_COLOR);

    const auto texts = LogTexts(host::LogLevel::Error);
    EXPECT_EQ(texts, (std::vector<std::string> { "assert", "exception" }));
    // The total shows that the blocked warning did not turn up under another level either.
    EXPECT_EQ(Lines().size(), 2U);

    // The switch is read at the time of the call, so turning it on takes effect for the next line.
    DLog::enableLogWarning = true;
    DLog::LogImpl(LogKind::Warning, "warning", DLog::DEFAULT_COLOR);
    EXPECT_EQ(LogTexts(host::LogLevel::Warning), std::vector<std::string> { "warning" });
}

TEST_F(DLogTest, TheRootObjectSetsEverySwitchFromShowLog)
{
    for (const bool showLog : { false, true }) {
        SCOPED_TRACE(showLog);
        // Must come before SHOW_LOG is set, because the reset puts that flag back to true.
        host::ProcessState::ResetAll();
        GameConstants::SHOW_LOG = showLog;
        // Starts the switches at the opposite value, so one that the root object fails to set
        // would show up below.
        DLog::enableLogError = !showLog;
        DLog::enableLogInfo = !showLog;
        DLog::enableLogWarning = !showLog;
        GameSingleton::Instance();
        EXPECT_EQ(DLog::enableLogError, showLog);
        EXPECT_EQ(DLog::enableLogInfo, showLog);
        EXPECT_EQ(DLog::enableLogWarning, showLog);
        EXPECT_TRUE(host::Log::Contains("Hahahha InitServices")) << "the root object's own lines";

        // Drops the start-up lines, which would otherwise come ahead of the expected texts.
        host::Log::Clear();
        DLog::Log("info");
        DLog::Log("magenta", kMagenta);
        DLog::LogError("error");
        DLog::LogImpl(LogKind::Warning, "warning", DLog::DEFAULT_COLOR);
        host::Log::Info("host info");
        host::Log::Error("host error");
        const std::vector<std::string> expected = showLog ? std::vector<std::string> { "info",
            "<color=#ff00ff>magenta</color>", "error", "warning", "host info", "host error" }
                                                          : std::vector<std::string> { "host info", "host error" };
        std::vector<std::string> texts;
        for (const auto& line : Lines()) {
            texts.push_back(line.text);
        }
        EXPECT_EQ(texts, expected);
    }
}

TEST_F(DLogTest, SilencedLineIsNotFormatted)
{
    int formatted = 0;
    DLog::enableLogInfo = false;
    DLog::Log(CountingObject { &formatted }, kMagenta);
    // The switch is tested before the object is streamed, so a silenced call does not pay for
    // building its text.
    EXPECT_EQ(formatted, 0);

    DLog::enableLogInfo = true;
    DLog::Log(CountingObject { &formatted });
    EXPECT_EQ(formatted, 1);
    EXPECT_TRUE(host::Log::Contains("counted"));
}

TEST_F(DLogTest, ResetTurnsEverySwitchBackOn)
{
    DLog::enableLogError = false;
    DLog::enableLogInfo = false;
    DLog::enableLogWarning = false;
    host::ProcessState::ResetAll();
    EXPECT_TRUE(DLog::enableLogError);
    EXPECT_TRUE(DLog::enableLogInfo);
    EXPECT_TRUE(DLog::enableLogWarning);
}

} // namespace
} // namespace prankcall

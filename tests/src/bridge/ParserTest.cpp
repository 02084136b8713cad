/*
 * Fixes what the JSON parser accepts, rejects and returns, including its lenient handling of
 * malformed text. Most tests hand a table of texts to ExpectParses or ExpectFails. Malformed text
 * has three outcomes: a result that passes over the fault, the absent value JsonValue(), or a
 * std::runtime_error, and which one applies depends on where the text breaks off. Further tests
 * cover repeated names in objects large enough for a name index, and the limit on nesting, which
 * is tried on a thread with a small stack.
 */
#include "src/bridge/Parser.h"

#include "src/bridge/JsonValue.h"
#include "tests/support/HostTest.h"

#include <pthread.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace prankcall {
namespace {

using Array = JsonValue::Array;
using Object = JsonValue::Object;

class ParserTest : public testing_support::HostTest { };

// One text and the value it must give. The expected side converts from plain numbers, strings,
// arrays and objects; JsonValue() stands for absent, which is also what null reads as.
struct Case {
    std::string text;
    JsonValue expected;
};

void ExpectParses(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        // Catches per text, so that one unexpected exception is reported with its text and the
        // remaining cases still run.
        try {
            EXPECT_EQ(Parser::Parse(c.text), c.expected) << "text: " << c.text;
        } catch (const std::exception& error) {
            ADD_FAILURE() << "text: " << c.text << " failed: " << error.what();
        }
    }
}

// A failure has to be a std::runtime_error; another exception type, or a normal return, fails the
// test for that text.
void ExpectFails(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) {
        EXPECT_THROW(Parser::Parse(text), std::runtime_error) << "text: " << text;
    }
}

// Includes two lenient cases: a string without its closing quote ends with the text, and of two
// members with one name the later value counts.
TEST_F(ParserTest, ReadsValuesOfEveryKind)
{
    ExpectParses({
        { "[1, 2]", Array { 1, 2 } },
        { "[1.5]", Array { 1.5 } },
        { R"({"a":1,"a":2})", Object { { "a", 2 } } },
        { "\"abc", "abc" },
        { "true", true },
        { "false", false },
        { "null", JsonValue() },
        { R"( {"name" : "SelectModeView", "n": [true, false, null, {}], "e": []} )",
            Object { { "name", "SelectModeView" }, { "n", Array { true, false, JsonValue(), Object {} } },
                { "e", Array {} } } },
    });
    const JsonValue list = Parser::Parse("[1, 2]");
    ASSERT_TRUE(list.IsArray());
    // The kinds are checked on their own, so the test does not rest on how equality treats an
    // integer and a double.
    EXPECT_TRUE(list.AsArray()[0].IsInteger());
    EXPECT_TRUE(Parser::Parse("[1.5]").AsArray()[0].IsDouble());
}

TEST_F(ParserTest, ARepeatedNameKeepsItsFirstPlaceAndTheLastValue)
{
    ExpectParses({
        { R"({"a":1,"b":2,"a":3})", Object { { "a", 3 }, { "b", 2 } } },
    });
    // Past the size at which names are looked up through an index.
    std::string text = "{";
    Object expected;
    for (int i = 0; i < 20; ++i) {
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        expected.emplace_back("k" + std::to_string(i), i);
    }
    // The repeats come out of order, and each must overwrite the value in its old position: k3
    // stays the fourth member, and the object still has 20.
    text += R"("k3":"again","k15":"again","k0":"again"})";
    expected[3].second = "again";
    expected[15].second = "again";
    expected[0].second = "again";
    EXPECT_EQ(Parser::Parse(text), JsonValue(expected));
}

TEST_F(ParserTest, NestedLargeObjectsKeepTheirOwnMembersAndRepeats)
{
    // An object of 200 members whose repeats come while its index grows,
    // each tenth member an object of 12 members with repeats of its own.
    std::string text = "{";
    Object expected;
    for (int i = 0; i < 200; ++i) {
        const std::string name = "member" + std::to_string(i);
        if (i % 10 == 0) {
            std::string inner = "{";
            Object innerExpected;
            for (int j = 0; j < 12; ++j) {
                inner += "\"" + name + "." + std::to_string(j) + "\":" + std::to_string(j) + ",";
                innerExpected.emplace_back(name + "." + std::to_string(j), j);
            }
            // The repeat comes last, so the inner object keeps 12 members and the fifth one holds
            // -1.
            inner += "\"" + name + ".4\":-1}";
            innerExpected[4].second = -1;
            text += "\"" + name + "\":" + inner + ",";
            expected.emplace_back(name, innerExpected);
        } else {
            text += "\"" + name + "\":" + std::to_string(i) + ",";
            expected.emplace_back(name, i);
        }
        // Half of i is an earlier member, so the name has been seen: at i = 6 member3 is repeated.
        // At i = 20 it is member10, whose nested object must give way to the string.
        if (i % 7 == 6) {
            const int repeated = i / 2;
            text += "\"member" + std::to_string(repeated) + "\":\"again\",";
            expected[static_cast<std::size_t>(repeated)].second = "again";
        }
    }
    text += "}";
    EXPECT_EQ(Parser::Parse(text), JsonValue(expected));
}

TEST_F(ParserTest, LongBlankRunsAndLongStringsReadAsShortOnes)
{
    const std::string blanks(37, ' ');
    // Mixes newline, tab and carriage return with two runs of 37 spaces, so that a long run is
    // also broken by other blanks.
    const std::string indent = "\n" + blanks + "\t\r" + blanks;
    const std::string longText(40, 'x');
    // The third text has no closing quote, so its string runs to the end of the text; the last one
    // ends in blanks and therefore gives the absent value.
    ExpectParses({
        { "{" + indent + "\"a\"" + indent + ":" + indent + "[" + indent + "1" + indent + "]" + indent + "}",
            Object { { "a", Array { 1 } } } },
        { "\"" + longText + "\\n" + longText + "\"", longText + "\n" + longText },
        { "\"" + longText + "\\u00e9" + longText, longText + "\u00e9" + longText },
        { "[" + indent, JsonValue() },
    });
    // Blanks that end an inner array leave the outer one to read past the end.
    ExpectFails({ "[[1, [2, 3" + indent });
}

TEST_F(ParserTest, FailsWhenItMustLookPastTheEnd)
{
    // These texts break off right after a token, with no blank behind it. The same break followed
    // by a blank gives the absent value instead: "[1" fails, while "[1, " does not.
    ExpectFails({
        "",
        "[1",
        "[",
        "{",
        R"({"a")",
        R"({"a":)",
        R"({"a":1)",
        R"({"a":1,)",
        "[1,",
        R"({"a":})", // the '}' is taken as the value, then the text ends
        R"(["\u12)",
        R"("\u)",
    });
}

TEST_F(ParserTest, FailsOnAUnicodeEscapeWithoutFourHexDigits)
{
    // A blank, a sign and an 0x prefix are tried because general number readers often accept them;
    // here each of the four characters must be a hex digit.
    ExpectFails({ R"("\u12zz")", R"("\u 123")", R"("\u-123")", R"("\u0x12")" });
}

TEST_F(ParserTest, TextEndingInBlanksGivesTheAbsentValue)
{
    // What was read before the break is lost: "[1, " gives the absent value, not an array holding
    // 1.
    ExpectParses({
        { "   ", JsonValue() },
        { "[1, ", JsonValue() },
        { R"({"a":1 )", JsonValue() },
        { R"({"a" )", JsonValue() },
        { "[[1,2] ", JsonValue() },
    });
    // Only the outermost: an inner one breaks off, and the outer one then
    // looks past the end.
    ExpectFails({ "[[1, ", R"({"a":[1 )" });
}

TEST_F(ParserTest, SkipsCommasWhereverTheyStand)
{
    // Commas count for no more than blanks: they add no empty elements, and values or members may
    // follow each other without one.
    ExpectParses({
        { "[,1,,2,]", Array { 1, 2 } },
        { "[1 2]", Array { 1, 2 } },
        { R"({,"a":1,,"b":2,})", Object { { "a", 1 }, { "b", 2 } } },
        { R"({"a":1 "b":2})", Object { { "a", 1 }, { "b", 2 } } },
    });
}

TEST_F(ParserTest, UnreadableTokensGiveAbsentValues)
{
    // A stray closing bracket where a value is due becomes one absent value and reading goes on,
    // as in "[}]". An unknown word instead makes the whole enclosing array absent, so "[nope, 1]"
    // loses its 1 too.
    ExpectParses({
        { "nul", JsonValue() },
        { "True", JsonValue() },
        { "]", JsonValue() },
        { ",", JsonValue() },
        { ":", JsonValue() },
        { "[}]", Array { JsonValue() } },
        { "[nope, 1]", JsonValue() }, // a word that means nothing ends the array
        { "{a:1}", JsonValue() }, // a name without quotes is no token
        { R"({"a" 1})", JsonValue() }, // no colon
        { R"({"a":,"b":1})", Object { { "a", JsonValue() }, { "b", 1 } } },
        { R"({"a":]})", Object { { "a", JsonValue() } } },
    });
}

TEST_F(ParserTest, AColonInAnArrayIsTakenAsAnAbsentElement)
{
    // In "[1:2]" the colon becomes an element of its own, which gives three elements.
    ExpectParses({
        { "[:]", Array { JsonValue() } },
        { "[1:2]", Array { 1, JsonValue(), 2 } },
        { "[::]", Array { JsonValue(), JsonValue() } },
    });
    // The colon is taken as an element, then the parser needs another token and finds the end.
    ExpectFails({ "[:" });
}

TEST_F(ParserTest, IgnoresWhatFollowsTheFirstValue)
{
    // Reading stops when the first value is complete, so trailing text is not checked. In "12,13"
    // the comma ends the number.
    ExpectParses({
        { "[1]xyz", Array { 1 } },
        { "true false", true },
        { "[]]", Array {} },
        { R"("a" "b")", "a" },
        { "12,13", 12 },
    });
}

TEST_F(ParserTest, AMemberNameStartsAfterWhateverCharacterStandsFirst)
{
    // Any token in a name's place is read as a string whose opening quote is
    // the character that stands there.
    ExpectParses({
        { R"({[a":2})", Object { { "a", 2 } } },
        { R"({7a":2})", Object { { "a", 2 } } },
    });
}

TEST_F(ParserTest, ReadsNumbersAsIntegersOrDoubles)
{
    // A '.' in the token makes it a double, otherwise it is an integer. The whole token has to be
    // readable and in range; if not, the result is zero of that kind and no exception, so "12abc"
    // gives 0 and not 12.
    ExpectParses({
        { "0", 0 },
        { "-12", -12 },
        { "007", 7 },
        { "9223372036854775807", std::numeric_limits<std::int64_t>::max() },
        { "-9223372036854775808", std::numeric_limits<std::int64_t>::min() },
        { "9223372036854775808", 0 }, // out of range
        { "12abc", 0 },
        { "1e5", 0 }, // no '.': read as an integer, which it is not
        { "-", 0 },
        { "--1", 0 },
        { "1.5e3", 1500.0 },
        { "-0.25", -0.25 },
        { "2.5E-1", 0.25 },
        { "1.5e+2", 150.0 },
        { "5.", 5.0 },
        { ".5", JsonValue() }, // '.' starts no number: an unknown word
        { "-.5", -0.5 },
        { "1.2.3", 0.0 },
        { "1.5e", 0.0 },
        { "1.0e999", 0.0 }, // out of range
        { "-inf.0", 0.0 },
        { "[1.5,2]", Array { 1.5, 2 } },
    });
    // The zero from an unreadable token keeps the kind that the '.' chose, which the comparisons
    // above need not show.
    EXPECT_TRUE(Parser::Parse("1.2.3").IsDouble());
    EXPECT_TRUE(Parser::Parse("12abc").IsInteger());
}

TEST_F(ParserTest, ReadsStringEscapes)
{
    // Expected strings are written as UTF-8 bytes. The NUL case builds its string by length,
    // because a literal would end at the NUL and compare as empty.
    ExpectParses({
        { R"("a\"b\\c\/d")", "a\"b\\c/d" },
        { R"("\b\f\n\r\t")", "\b\f\n\r\t" },
        { R"("\u00e9\u00E9")", "\xc3\xa9\xc3\xa9" },
        { R"("\u0041\u20ac")", "A\xe2\x82\xac" },
        { R"("\u0000")", std::string(1, '\0') },
        { R"("\ud83d\ude00")", "\xf0\x9f\x98\x80" },
        { R"("a\xb\q")", "ab" }, // unknown escapes are dropped
        { "\"a\\\xc3\xa9z\"", "az" }, // with the whole character
        { R"("\ud83d\x\ude00")", "\xf0\x9f\x98\x80" }, // a dropped escape adds no unit
        { R"("ab\)", "ab" }, // a backslash last ends the string
        { "\"raw \xc3\xa9 bytes\"", "raw \xc3\xa9 bytes" },
        { "\"line\nbreak\"", "line\nbreak" },
    });
}

TEST_F(ParserTest, EscapedNamesAndValuesOfOneMemberDecodeApart)
{
    // In the second text the repeated name drops an object that had escapes of its own, and the
    // array takes its place under the name decoded the same way.
    ExpectParses({
        { R"({"a\nb":"c\td"})", Object { { "a\nb", "c\td" } } },
        { R"({"k\u00e9":{"x\\y":"v\"w"},"k\u00e9":[ "\u0041" ]})", Object { { "k\xc3\xa9", Array { "A" } } } },
        { R"({"n\/1":1,"n\/1":"\/"})", Object { { "n/1", "/" } } },
    });
    // In an object large enough for its index, with a repeat of an escaped name.
    std::string text = "{";
    Object expected;
    for (int i = 0; i < 12; ++i) {
        text += "\"e\\u00e9" + std::to_string(i) + "\":\"v\\n" + std::to_string(i) + "\",";
        expected.emplace_back("e\xc3\xa9" + std::to_string(i), "v\n" + std::to_string(i));
    }
    // The name is escaped in the text but must match the sixth member by its decoded form; the new
    // value is an object with an escaped name inside.
    text += R"("e\u00e95":{"in\tner":true}})";
    expected[5].second = Object { { "in\tner", true } };
    EXPECT_EQ(Parser::Parse(text), JsonValue(expected));
}

// Large objects of one read, and of reads one after another (a failed one
// among them), each look names up in an index of their own.
TEST_F(ParserTest, LargeObjectsOneAfterAnotherKeepTheirOwnIndexes)
{
    // Returns the text and fills expected with the matching members, the second of them repeated
    // at the end. It needs at least two members, because it rewrites expected[1].
    const auto large = [](const std::string& prefix, int members, Object& expected) {
        std::string text = "{";
        expected.clear();
        for (int i = 0; i < members; ++i) {
            text += "\"" + prefix + std::to_string(i) + "\":" + std::to_string(i) + ",";
            expected.emplace_back(prefix + std::to_string(i), i);
        }
        text += "\"" + prefix + "1\":\"last\"}";
        expected[1].second = "last";
        return text;
    };
    Object first;
    Object second;
    Object third;
    // The first and third objects share the prefix "a" but differ in size, so positions left over
    // from the first would show up as wrong members in the third.
    const std::string list
        = "[" + large("a", 40, first) + "," + large("b", 300, second) + "," + large("a", 20, third) + "]";
    // Must come after the list is built, since the calls above fill the three objects.
    const JsonValue expected = Array { first, second, third };
    EXPECT_EQ(Parser::Parse(list), expected);
    // Ends inside an object of ten members, so the read is abandoned with that object still open.
    // The list is then read again to show that nothing of it is left behind.
    EXPECT_THROW(Parser::Parse(R"([{"x0":0,"x1":1,"x2":2,"x3":3,"x4":4,"x5":5,"x6":6,"x7":7,"x8":8,"x9":9)"),
        std::runtime_error);
    EXPECT_EQ(Parser::Parse(list), expected);
    Object alone;
    const std::string aloneText = large("b", 100, alone);
    EXPECT_EQ(Parser::Parse(aloneText), JsonValue(alone));
}

TEST_F(ParserTest, LoneSurrogatesBecomeReplacementCharacters)
{
    // The bytes ef bf bd are U+FFFD in UTF-8. A high half pairs with a low half right behind it:
    // of two high halves and a low one, the first is replaced and the second pairs up, while a low
    // half before a high one gives two replacements.
    ExpectParses({
        { R"("\ud83d")", "\xef\xbf\xbd" },
        { R"("\ude00")", "\xef\xbf\xbd" },
        { R"("\ud83dx")", "\xef\xbf\xbdx" },
        { R"("\ud83d\n")", "\xef\xbf\xbd\n" },
        { R"("\ud83d\ud83d\ude00")", "\xef\xbf\xbd\xf0\x9f\x98\x80" },
        { R"("\ude00\ud83d")", "\xef\xbf\xbd\xef\xbf\xbd" },
    });
}

// Repeats the opening and closing parts around one inner text: two levels of "[" and "]" around
// "0" give "[[0]]". An empty close leaves the text unfinished.
std::string Nested(int levels, const std::string& open, const std::string& inner, const std::string& close)
{
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += open;
    }
    text += inner;
    for (int i = 0; i < levels; ++i) {
        text += close;
    }
    return text;
}

// Follows the first element or member downwards in a loop, not by recursion, so measuring adds no
// stack use of its own. An empty container counts before the loop stops: "[]" has depth 1 and
// "[[1]]" depth 2.
int DepthOf(const JsonValue& value)
{
    int depth = 0;
    const JsonValue* at = &value;
    while (at->IsArray() || at->IsObject()) {
        ++depth;
        if (at->IsArray()) {
            if (at->AsArray().empty()) {
                break;
            }
            at = &at->AsArray().front();
        } else {
            if (at->AsObject().empty()) {
                break;
            }
            at = &at->AsObject().front().second;
        }
    }
    return depth;
}

// Runs the work on a thread with a small stack, as native callbacks may get.
std::exception_ptr RunOnSmallStack(const std::function<void()>& work)
{
    // Lives on the caller's stack and is handed to the thread by pointer, which works because the
    // join below comes before the function returns.
    struct Job {
        const std::function<void()>* work;
        std::exception_ptr error;
    } job { &work, nullptr };
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    EXPECT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
    pthread_t thread;
    const int created = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            auto* running = static_cast<Job*>(argument);
            try {
                (*running->work)();
            } catch (...) {
                // An exception may not leave a thread's start function, as that would end the
                // program, so it is carried back to the caller.
                running->error = std::current_exception();
            }
            return nullptr;
        },
        &job);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(created, 0);
    // Without a thread there is nothing to join. The failed expectation above marks the test, and
    // the null error returned does not mean that the work ran.
    if (created == 0) {
        pthread_join(thread, nullptr);
    }
    return job.error;
}

// The pointer must not be null, since rethrowing a null one is undefined; the callers assert that
// first.
std::string MessageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::runtime_error& failure) {
        return failure.what();
    } catch (...) {
        return "not a runtime_error";
    }
}

TEST_F(ParserTest, BoundsTheNestingDepth)
{
    // The cases below stand on both sides of this number and have to move with it.
    ASSERT_EQ(Parser::MAX_DEPTH, 256u);
    struct DepthCase {
        int levels;
        bool parses;
    };
    for (const DepthCase& c : { DepthCase { 255, true }, DepthCase { 256, true }, DepthCase { 257, false } }) {
        // Each pair in the third text adds two levels, and an odd count gets its last level from
        // the inner "[]": 257 is 128 pairs plus one. An even count holds a plain 0 inside.
        const std::vector<std::string> texts = {
            Nested(c.levels, "[", "", "]"),
            Nested(c.levels, R"({"a":)", "1", "}"),
            Nested(c.levels / 2, R"([{"k":)", c.levels % 2 == 1 ? "[]" : "0", "}]"),
        };
        for (const std::string& text : texts) {
            // The value is also destroyed on the small stack.
            int depth = 0;
            const std::exception_ptr error = RunOnSmallStack([&] { depth = DepthOf(Parser::Parse(text)); });
            if (c.parses) {
                EXPECT_EQ(error, nullptr) << c.levels << " levels of " << text.substr(0, 8);
                EXPECT_EQ(depth, c.levels) << text.substr(0, 8);
            } else {
                ASSERT_NE(error, nullptr) << c.levels << " levels of " << text.substr(0, 8);
                EXPECT_NE(MessageOf(error).find("too deeply"), std::string::npos) << MessageOf(error);
            }
        }
    }
}

TEST_F(ParserTest, AMillionOpeningBracketsFailCleanlyOnASmallStack)
{
    // The first two texts are never closed, yet the message must be about depth, so the limit has
    // to stop the parser long before it reaches the end. The third is well formed and has a
    // million levels from 500,000 pairs.
    const std::vector<std::string> texts = {
        std::string(1'000'000, '['),
        Nested(1'000'000, R"({"a":)", "", ""),
        Nested(500'000, R"([{"a":)", "1", "}]"),
    };
    for (const std::string& text : texts) {
        const std::exception_ptr error = RunOnSmallStack([&] { Parser::Parse(text); });
        ASSERT_NE(error, nullptr) << text.substr(0, 8);
        EXPECT_NE(MessageOf(error).find("too deeply"), std::string::npos) << MessageOf(error);
    }
}

// The text opens 2001 arrays, but no more than three at a time, so a counter that did not go down
// when an array closes would reject it.
TEST_F(ParserTest, TheBoundCountsOpenLevelsNotTheirNumber)
{
    std::string siblings = "[";
    for (int i = 0; i < 1000; ++i) {
        siblings += "[[1]],";
    }
    siblings += "]";
    const JsonValue parsed = Parser::Parse(siblings);
    ASSERT_TRUE(parsed.IsArray());
    EXPECT_EQ(parsed.AsArray().size(), 1000u);
}

TEST_F(ParserTest, FoundMembersAndKindsOfTheResult)
{
    const JsonValue referral = Parser::Parse(R"({"code":"X1","link":null,"n":3})");
    ASSERT_NE(referral.Find("code"), nullptr);
    EXPECT_EQ(referral.Find("code")->AsString(), "X1");
    // A member that holds null is found and is absent, whereas a missing name gives a null
    // pointer. Find on an array also gives a null pointer, while an accessor of the wrong kind
    // throws std::logic_error.
    ASSERT_NE(referral.Find("link"), nullptr);
    EXPECT_TRUE(referral.Find("link")->IsAbsent());
    EXPECT_EQ(referral.Find("missing"), nullptr);
    EXPECT_EQ(Parser::Parse("[1]").Find("code"), nullptr);
    EXPECT_THROW((void)referral.Find("n")->AsString(), std::logic_error);
    EXPECT_THROW((void)referral.AsArray(), std::logic_error);
    EXPECT_EQ(referral.Find("n")->AsInteger(), 3);
}

} // namespace
} // namespace prankcall

/*
 * Pins the exact JSON text that Serializer::Serialize gives for containers, strings, numbers and
 * types of its own kind. Each check compares whole output strings, so spacing, key order, escapes
 * and number forms are all part of the contract. The string tables cover valid UTF-8 and malformed
 * bytes separately, and the number tables cover the limits of the integer types and the values
 * JSON cannot express.
 */
#include "src/bridge/Serializer.h"

#include "src/bridge/JsonValue.h"
#include "tests/support/HostTest.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace prankcall {
namespace {

using EventData = std::vector<std::pair<std::string, std::string>>;

class SerializerTest : public testing_support::HostTest { };

TEST_F(SerializerTest, WritesTheEventMapsTheBridgeSends)
{
    EXPECT_EQ(Serializer::Serialize(EventData { { "name", "SelectModeView" } }), R"({"name":"SelectModeView"})");
    // A list of string pairs is written as an object even when it is empty, while an empty list of
    // ints is an array. The choice therefore follows the element type, not the contents.
    EXPECT_EQ(Serializer::Serialize(EventData {}), "{}");
    EXPECT_EQ(Serializer::Serialize(JsonValue::Object {}), "{}");
    EXPECT_EQ(Serializer::Serialize(std::vector<int> {}), "[]");
    EXPECT_EQ(Serializer::Serialize(JsonValue::Array {}), "[]");
}

TEST_F(SerializerTest, KeepsTheOrderInWhichEntriesWereAdded)
{
    const EventData data { { "star", "5" }, { "count_call", "-3" }, { "a", "" } };
    EXPECT_EQ(Serializer::Serialize(data), R"({"star":"5","count_call":"-3","a":""})");

    // Nested objects keep insertion order too: "y" stays before "b" inside "a", and "a" stays
    // after "z".
    const JsonValue::Object object { { "z", 1 }, { "a", JsonValue::Object { { "y", true }, { "b", nullptr } } } };
    EXPECT_EQ(Serializer::Serialize(object), R"({"z":1,"a":{"y":true,"b":null}})");
}

TEST_F(SerializerTest, MapsThatSortTheirKeysAreWrittenInTheirOwnOrder)
{
    // The map has already put "a" before "b" when it is walked, so the order of the initializer is
    // lost before the serializer sees it.
    const std::map<std::string, int> sorted { { "b", 2 }, { "a", 1 } };
    EXPECT_EQ(Serializer::Serialize(sorted), R"({"a":1,"b":2})");
}

TEST_F(SerializerTest, EscapesStringsByTheirUtf16Units)
{
    struct Case {
        std::string text;
        std::string json;
    };
    const std::vector<Case> cases = {
        { "plain text ~ 0-9", R"("plain text ~ 0-9")" },
        { "\"", R"("\"")" },
        { "\\", R"("\\")" },
        { "/", R"("/")" },
        { "\b\t\n\f\r", R"("\b\t\n\f\r")" },
        { std::string(1, '\0'), R"("\u0000")" },
        { "\x0b", R"("\u000b")" },
        { "\x1f", R"("\u001f")" },
        { "\x7f", R"("\u007f")" },
        { "\xc3\xa9", R"("\u00e9")" }, // é
        { "\xe2\x82\xac", R"("\u20ac")" }, // €
        { "\xef\xbf\xbf", R"("\uffff")" }, // the last unit of the basic plane
        { "\xf0\x9f\x98\x80", R"("\ud83d\ude00")" }, // an emoji: two units
        { "\xf4\x8f\xbf\xbf", R"("\udbff\udfff")" }, // U+10FFFF
        { "a\"b\\c/d\te\xc3\xa9", R"("a\"b\\c/d\te\u00e9")" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Serializer::Serialize(c.text), c.json) << c.json;
    }
}

TEST_F(SerializerTest, WritesBytesThatAreNoUtf8AsReplacementCharacters)
{
    struct Case {
        std::string text;
        std::string json;
    };
    // Malformed input is replaced and never rejected. In the overlong, surrogate and out-of-range
    // rows each byte gets its own replacement, so the four bytes of "\xf4\x90\x80\x80" give four.
    // A broken sequence does not swallow what follows: in "\xc3(" the bracket survives.
    const std::vector<Case> cases = {
        { "\x80", R"("\ufffd")" }, // stray continuation byte
        { "a\xc3", R"("a\ufffd")" }, // cut short at the end
        { "\xc3(", R"("\ufffd(")" }, // cut short by ASCII
        { "\xc0\xaf", R"("\ufffd\ufffd")" }, // overlong '/'
        { "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")" }, // an encoded surrogate
        { "\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")" }, // beyond U+10FFFF
        { "\xff", R"("\ufffd")" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Serializer::Serialize(c.text), c.json) << c.json;
    }
}

TEST_F(SerializerTest, WritesListsAndScalarsOfEveryKind)
{
    EXPECT_EQ(Serializer::Serialize(JsonValue::Array { 1, "a", JsonValue() }), R"([1,"a",null])");
    EXPECT_EQ(Serializer::Serialize(true), "true");
    EXPECT_EQ(Serializer::Serialize(false), "false");
    EXPECT_EQ(Serializer::Serialize(nullptr), "null");
    EXPECT_EQ(Serializer::Serialize(std::nullopt), "null");
    EXPECT_EQ(Serializer::Serialize(std::optional<std::string>("x")), R"("x")");
    // The cast picks the C string type, so this checks a null character pointer, unlike the plain
    // nullptr above.
    EXPECT_EQ(Serializer::Serialize(static_cast<const char*>(nullptr)), "null");
    EXPECT_EQ(Serializer::Serialize("literal"), R"("literal")");
    EXPECT_EQ(Serializer::Serialize('q'), R"("q")");
    EXPECT_EQ(Serializer::Serialize('"'), R"("\"")");
    // Only char is a character: its signed and unsigned kin are small numbers.
    EXPECT_EQ(Serializer::Serialize(std::int8_t { 65 }), "65");
    // 200 does not fit a signed byte, so reading it through one would print -56.
    EXPECT_EQ(Serializer::Serialize(std::uint8_t { 200 }), "200");
    EXPECT_EQ(Serializer::Serialize(std::vector<char> { 'a', 'b' }), R"(["a","b"])");
    // std::vector<bool> hands out proxy objects instead of bool references, so its elements need
    // to be recognised as booleans all the same.
    EXPECT_EQ(Serializer::Serialize(std::vector<bool> { true, false }), "[true,false]");
    EXPECT_EQ(Serializer::Serialize(std::vector<std::vector<int>> { {}, { 1, 2 } }), "[[],[1,2]]");
    // The outer vector becomes an array, while the pair list inside it is still recognised as an
    // object.
    EXPECT_EQ(Serializer::Serialize(std::vector<EventData> { { { "k", "v" } } }), R"([{"k":"v"}])");
}

TEST_F(SerializerTest, WritesIntegersInFull)
{
    EXPECT_EQ(Serializer::Serialize(0), "0");
    EXPECT_EQ(Serializer::Serialize(-42), "-42");
    // The smallest value has no positive counterpart in 64 bits, so writing it by negating first
    // would overflow.
    EXPECT_EQ(Serializer::Serialize(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(Serializer::Serialize(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
    // This is above the signed maximum; passing it through int64_t would turn it into -1.
    EXPECT_EQ(Serializer::Serialize(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(Serializer::Serialize(JsonValue(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
}

TEST_F(SerializerTest, WritesFloatingNumbersSoThatTheyReadBackAsDoubles)
{
    struct Case {
        double value;
        std::string json;
    };
    // Whole values keep a fraction, as in "1.0" and "1.0e+20", so that a reader does not take them
    // for integers. Negative zero keeps its sign, exponents have a sign and at least two digits,
    // and NaN and both infinities become null because JSON has no form for them.
    const std::vector<Case> cases = {
        { 1.5, "1.5" },
        { 1.0, "1.0" },
        { -0.0, "-0.0" },
        { 0.1, "0.1" },
        { 1e20, "1.0e+20" },
        { 1.25e-7, "1.25e-07" },
        { std::numeric_limits<double>::quiet_NaN(), "null" },
        { std::numeric_limits<double>::infinity(), "null" },
        { -std::numeric_limits<double>::infinity(), "null" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Serializer::Serialize(c.value), c.json) << c.json;
        // The same number wrapped in a JsonValue has to give the same text as the bare double.
        EXPECT_EQ(Serializer::Serialize(JsonValue(c.value)), c.json) << c.json;
    }
    // Widened to double, 0.1f is about 0.10000000149, so the short text depends on formatting it
    // with float precision.
    EXPECT_EQ(Serializer::Serialize(0.1f), "0.1");
}

// A type that is neither a number, a string nor a container; its ToString is what the serializer
// can draw its text from.
struct Labelled {
    int id;
    std::string ToString() const { return "label #" + std::to_string(id); }
};

TEST_F(SerializerTest, WritesAnythingElseAsTheStringFormOfItsText)
{
    EXPECT_EQ(Serializer::Serialize(Labelled { 7 }), R"("label #7")");
    // The fallback applies to elements as well, so the list stays an array of strings.
    EXPECT_EQ(Serializer::Serialize(std::vector<Labelled> { { 1 }, { 2 } }), R"(["label #1","label #2"])");
}

TEST_F(SerializerTest, EscapesMapKeysLikeOtherStrings)
{
    EXPECT_EQ(Serializer::Serialize(EventData { { "a\"b", "\xc3\xa9" } }), R"({"a\"b":"\u00e9"})");
}

TEST_F(SerializerTest, WritesStringsMuchLongerThanItsEstimate)
{
    const std::string controls(1000, '\x01');
    std::string expected = "\"";
    for (int i = 0; i < 1000; ++i) {
        expected += "\\u0001";
    }
    expected += "\"";
    EXPECT_EQ(Serializer::Serialize(EventData { { "k", controls } }), "{\"k\":" + expected + "}");
}

} // namespace
} // namespace prankcall

/*
 * Checks a JSON reader with a quick path against nlohmann's parser, which serves as the reference.
 * Read may decline a text by returning an empty optional, and a value it does return must pass
 * SameKinds against nlohmann's. Parse must give nlohmann's value or throw with nlohmann's message,
 * whether or not Read takes the text.
 */
#include "host/json/PlainJsonReader.h"
#include "tests/support/JsonKinds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using host::PlainJsonReader;
using testing_support::SameKinds;

TEST(PlainJsonReaderTest, ReadsWhatNlohmannReadsForPlainText)
{
    // The nesting limit from inside: 64 arrays around the 1 are still read, while the 65 of the
    // next test are not. The string must outlive texts, which holds its c_str() pointer.
    const std::string deep = std::string(64, '[') + "1" + std::string(64, ']');
    const char* const texts[] = {
        R"({"gunIdUnlocked":[35,38,-7],"gunUsed":{"1":true,"3":false,"-2147483648":true}})",
        " \t\r\n{ \"a\" : [ ] , \"b\" : { } , \"c\" : null }\n",
        R"({"a":1,"b":2,"a":3})",
        "[0,-0,123456789012345678,-123456789012345678]",
        R"x(["", "plain text ~!@#$%^&*()"])x",
        "true",
        "17",
        deep.c_str(),
        "[1.5,-0.25,25.0,0.1,1e3,1E+3,-2.5e-3,1234567890123456789.5,0.30000000000000004]",
        "[\"caf\xc3\xa9\", \"\xe2\x82\xac \xf0\x9f\x8e\x85 \xed\x9f\xbf \xef\xbf\xbf \xf4\x8f\xbf\xbf\", \"del \x7f\"]",
        R"({"English": "Video not available", "Vietnamese": "Video không khả dụng"})",
    };
    for (const char* text : texts) {
        const auto read = PlainJsonReader::Read(text);
        // Has to be an ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_TRUE(SameKinds(*read, nlohmann::json::parse(text))) << text;
    }
}

TEST(PlainJsonReaderTest, LeavesEveryOtherTextToNlohmann)
{
    const std::string tooDeep = std::string(65, '[') + std::string(65, ']');
    // An empty result means "left to nlohmann", not "malformed": the 19-digit integer, the escaped
    // quote and the 65 nested arrays are valid JSON.
    const char* const texts[] = {
        "",
        "   ",
        "[1234567890123456789]",
        "[1.]",
        "[.5]",
        "[1e]",
        "[1e+]",
        "[-1.5e]",
        "[1e400]",
        "[1e-400]",
        "[01]",
        "[-]",
        "[\"escaped \\\" quote\"]",
        "[\"caf\xc3\"]",
        "[\"\xc0\xaf overlong\"]",
        "[\"\xe0\x80\xaf overlong\"]",
        "[\"\xed\xa0\x80 surrogate\"]",
        "[\"\xf4\x90\x80\x80 past U+10FFFF\"]",
        "[\"\xf5\x80\x80\x80\"]",
        "[\"\x80 lone continuation\"]",
        "[\"\xe2\x82 cut\"]",
        "[\"\xe2\x82",
        "[\"tab\there\"]",
        "{\"a\":1,}",
        "[1,]",
        "{\"a\" 1}",
        "{1:2}",
        "[1] 2",
        "[tru]",
        "[truex]",
        "\xef\xbb\xbf[1]",
        "{\"a\":[1,2}",
        tooDeep.c_str(),
    };
    for (const char* text : texts) {
        EXPECT_FALSE(PlainJsonReader::Read(text).has_value()) << text;
    }
}

// The reader of the app's own files: the quick path where it can, nlohmann's
// reader and its errors (a number out of range too) where it cannot.
TEST(PlainJsonReaderTest, ParseGivesNlohmannsValueOrError)
{
    // Read declines the second and third text, as the test above shows, so Parse must get their
    // values the other way.
    for (const char* text : { R"({"a":[1,2.5,"x"]})", "[\"escaped \\\" quote\"]", "[1e-400]" }) {
        EXPECT_TRUE(SameKinds(PlainJsonReader::Parse(text), nlohmann::json::parse(text))) << text;
    }
    // The message of what a reading throws, "" when it throws nothing.
    const auto failure = [](auto read) -> std::string {
        try {
            const nlohmann::json value = read();
            return value.is_discarded() ? "discarded" : "";
        } catch (const nlohmann::json::exception& error) {
            return error.what();
        }
    };
    for (const char* text : { "", "{\"a\":1,}", "[\"\xc0\xaf\"]", "[1e400]" }) {
        const std::string expected = failure([text] { return nlohmann::json::parse(text); });
        // If nlohmann accepted the text, both failures could be "" and compare equal without
        // proving anything.
        ASSERT_FALSE(expected.empty()) << text;
        EXPECT_EQ(failure([text] { return PlainJsonReader::Parse(text); }), expected) << text;
    }
}

} // namespace

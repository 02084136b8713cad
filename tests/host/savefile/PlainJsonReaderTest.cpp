/*
 * Holds PlainJsonReader to its bargain: it either returns exactly what nlohmann::json would, or
 * returns nothing and leaves the text alone. One test compares results on accepted texts, down to
 * the kind of each number. The other lists texts to be declined, some malformed and some valid
 * JSON such as 1.5 or an escaped quote.
 */
#include "host/savefile/PlainJsonReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using host::PlainJsonReader;

// Equal values of equal kinds all the way down: nlohmann's == takes an
// unsigned 1 and a signed 1 as equal, the record reader does not.
bool SameKinds(const nlohmann::json& a, const nlohmann::json& b)
{
    // Equal arrays have equal sizes and equal objects equal keys, so the b[i] and b.at() below
    // cannot miss.
    if (a.type() != b.type() || a != b) {
        return false;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!SameKinds(a[i], b[i])) {
                return false;
            }
        }
    } else if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!SameKinds(it.value(), b.at(it.key()))) {
                return false;
            }
        }
    }
    return true;
}

TEST(PlainJsonReaderTest, ReadsWhatNlohmannReadsForPlainText)
{
    // 64 levels are still read, while the 65 in the next test are declined, which pins the limit
    // from both sides.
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
    };
    for (const char* text : texts) {
        const auto read = PlainJsonReader::Read(text);
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_TRUE(SameKinds(*read, nlohmann::json::parse(text))) << text;
    }
}

TEST(PlainJsonReaderTest, LeavesEveryOtherTextToNlohmann)
{
    // Valid JSON apart from its depth, so only the depth can be the cause.
    const std::string tooDeep = std::string(65, '[') + std::string(65, ']');
    const char* const texts[] = {
        "",
        "   ",
        "{\"a\":1.5}",
        "[1e3]",
        "[1234567890123456789]",
        "[01]",
        "[-]",
        "[\"escaped \\\" quote\"]",
        "[\"caf\xc3\xa9\"]",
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

} // namespace

/*
 * Covers the pair of entry points that turn values into JSON text and back. Deserialize is checked
 * for absent, empty, broken and valid text, Serialize for known output, and then both are chained
 * so that each value has to survive the round trip.
 */
#include "src/bridge/SimpleJson.h"

#include "src/bridge/JsonValue.h"
#include "src/bridge/Parser.h"
#include "tests/support/HostTest.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace prankcall {
namespace {

class SimpleJsonTest : public testing_support::HostTest { };

TEST_F(SimpleJsonTest, AnAbsentTextGivesTheAbsentValue)
{
    EXPECT_TRUE(SimpleJson::Deserialize(std::nullopt).IsAbsent());
    // Empty text is not the same as no text: nullopt gives the absent value, but an empty view is
    // malformed JSON and throws.
    EXPECT_THROW(SimpleJson::Deserialize(std::string_view()), std::runtime_error);
    EXPECT_THROW(SimpleJson::Deserialize(std::string("[1")), std::runtime_error);
    EXPECT_EQ(
        SimpleJson::Deserialize(std::string(R"({"code":"X1"})")), JsonValue(JsonValue::Object { { "code", "X1" } }));
}

TEST_F(SimpleJsonTest, SerializeWritesWhatTheWriterWrites)
{
    const std::vector<std::pair<std::string, std::string>> data { { "name", "SelectModeView" } };
    EXPECT_EQ(SimpleJson::Serialize(data), R"({"name":"SelectModeView"})");
    EXPECT_EQ(SimpleJson::Serialize(JsonValue::Array { 1, "a", JsonValue() }), R"([1,"a",null])");
}

TEST_F(SimpleJsonTest, WhatTheWriterWritesReadsBackAsTheSameValue)
{
    std::string everyAsciiByte;
    // Starts at 0, so the string holds an embedded NUL and a reader that stops there would lose
    // the rest.
    for (int c = 0; c < 128; ++c) {
        everyAsciiByte.push_back(static_cast<char>(c));
    }
    // The smallest int64 is spelled as a subtraction because its magnitude does not fit a signed
    // 64-bit literal. 5e-324 is the smallest positive double, where a lost digit could round to
    // zero.
    const std::vector<JsonValue> values = {
        JsonValue(),
        true,
        -9'223'372'036'854'775'807 - 1,
        0.1,
        -0.0,
        1e300,
        5e-324,
        everyAsciiByte,
        "\xc3\xa9\xe2\x82\xac\xef\xbf\xbf\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf",
        JsonValue::Array { JsonValue::Array {}, JsonValue::Object {}, "", 1.0 },
        JsonValue::Object {
            { "z", 1 }, { "", JsonValue() }, { "a\"\\", JsonValue::Object { { "n", JsonValue::Array { 2.5 } } } } },
    };
    for (const JsonValue& value : values) {
        const std::string text = SimpleJson::Serialize(value);
        EXPECT_EQ(SimpleJson::Deserialize(text), value) << text;
        // Checks the kind separately, so that a number cannot come back as another kind and still
        // pass by comparing equal.
        EXPECT_EQ(Parser::Parse(text).GetKind(), value.GetKind()) << text;
    }
}

} // namespace
} // namespace prankcall

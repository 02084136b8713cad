/*
 * Checks that JsonValue acts as a plain value whichever kind it holds: it can be copied, moved,
 * replaced by a part of itself, compared, and read only as the kind it is. ValuesOfEveryKind
 * supplies the samples that the copy and comparison tests pair with one another.
 */
#include "src/bridge/JsonValue.h"

#include "tests/support/HostTest.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace prankcall {
namespace {

using Array = JsonValue::Array;
using Object = JsonValue::Object;

class JsonValueTest : public testing_support::HostTest { };

// One value of each kind, a long string (on the heap) and nested containers.
std::vector<JsonValue> ValuesOfEveryKind()
{
    // No two samples may be equal, because the comparison test expects equality only where both
    // indexes are the same.
    return {
        JsonValue(),
        true,
        std::int64_t { -7 },
        2.5,
        "short",
        std::string(64, 'x'),
        Array { 1, "a", Array { Object { { "k", 2 } } } },
        Object { { "a", Array { 1, 2 } }, { "b", Object { { "c", "d" } } } },
    };
}

TEST_F(JsonValueTest, CopiesAndMovesOfEveryKindOverEveryKindGiveTheSameValue)
{
    const std::vector<JsonValue> values = ValuesOfEveryKind();
    for (const JsonValue& source : values) {
        // The old content matters as well, since assignment has to release it. Eight samples give
        // 64 pairs, such as a heap string over a nested array.
        for (const JsonValue& before : values) {
            JsonValue copied = before;
            copied = source;
            EXPECT_EQ(copied, source);
            EXPECT_EQ(copied.GetKind(), source.GetKind());

            JsonValue moved = before;
            JsonValue taken = source;
            moved = std::move(taken);
            EXPECT_EQ(moved, source);

            JsonValue constructed(std::move(moved));
            EXPECT_EQ(constructed, source);
        }
    }
}

TEST_F(JsonValueTest, AValueTakesAPartOfItselfWhole)
{
    JsonValue value = Array { Array { 1, std::string(40, 'y') }, Object { { "k", Array { 3 } } } };
    // The new value comes from inside the one being replaced, so the old array must not be
    // released before its element has been taken.
    value = value.AsArray()[1];
    EXPECT_EQ(value, JsonValue(Object { { "k", Array { 3 } } }));
    value = value.AsObject()[0].second;
    EXPECT_EQ(value, JsonValue(Array { 3 }));
}

TEST_F(JsonValueTest, ValuesOfDifferentKindsOrContentsDiffer)
{
    const std::vector<JsonValue> values = ValuesOfEveryKind();
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (std::size_t j = 0; j < values.size(); ++j) {
            EXPECT_EQ(values[i] == values[j], i == j) << i << " " << j;
        }
    }
    // The kind counts as well as the number: integer 1 is not double 1.0.
    EXPECT_NE(JsonValue(1), JsonValue(1.0));
    EXPECT_NE(JsonValue(false), JsonValue());
    EXPECT_NE(JsonValue(Object { { "a", 1 } }), JsonValue(Object { { "b", 1 } }));
    EXPECT_NE(JsonValue(Array { 1, 2 }), JsonValue(Array { 2, 1 }));
}

TEST_F(JsonValueTest, ReadingAsAnotherKindFailsNamingBoth)
{
    try {
        (void)JsonValue(2.5).AsString();
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "JSON value is a double, not a string");
    }
    EXPECT_THROW((void)JsonValue().AsBool(), std::logic_error);
    EXPECT_THROW((void)JsonValue("1").AsInteger(), std::logic_error);
    // Reads never convert, not even from an integer to a double.
    EXPECT_THROW((void)JsonValue(1).AsDouble(), std::logic_error);
    EXPECT_THROW((void)JsonValue(Object {}).AsArray(), std::logic_error);
    EXPECT_THROW((void)JsonValue(Array {}).AsObject(), std::logic_error);
    // Unlike the typed reads, Find on something other than an object returns null and does not
    // throw.
    EXPECT_EQ(JsonValue(Array {}).Find("a"), nullptr);
}

} // namespace
} // namespace prankcall

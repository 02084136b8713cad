/*
 * Pins what ListExt does to a vector when an element is removed or read at the end. Removal by
 * swap fills the gap with the last element, so it gives up order, and the tests therefore compare
 * whole lists and not just sizes. Bad indexes and unmatched items throw, while the helpers for the
 * last item accept empty and null lists quietly.
 */
#include "src/core/ListExt.h"

#include "tests/support/HostTest.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace prankcall {
namespace {

using ListExtTest = testing_support::HostTest;
using Strings = std::vector<std::string>;

TEST_F(ListExtTest, RemoveBySwapByIndexMovesTheLastElementIn)
{
    struct Case {
        Strings list;
        int index;
        Strings expected;
    };
    // Removing index 1 from a, b, c, d puts d in slot 1 and shortens the list to a, d, c. Index 3
    // is the last element itself, so nothing else moves.
    const Case cases[] = {
        { { "a", "b", "c", "d" }, 1, { "a", "d", "c" } },
        { { "a", "b", "c", "d" }, 0, { "d", "b", "c" } },
        { { "a", "b", "c", "d" }, 3, { "a", "b", "c" } },
        { { "a" }, 0, {} },
    };
    for (const auto& c : cases) {
        Strings list = c.list;
        ListExt::RemoveBySwap(list, c.index);
        EXPECT_EQ(list, c.expected) << "index " << c.index << " of " << c.list.size();
    }
}

TEST_F(ListExtTest, RemoveBySwapOutsideTheListThrows)
{
    Strings list { "a", "b" };
    EXPECT_THROW(ListExt::RemoveBySwap(list, -1), std::out_of_range);
    EXPECT_THROW(ListExt::RemoveBySwap(list, 2), std::out_of_range);
    Strings empty;
    EXPECT_THROW(ListExt::RemoveBySwap(empty, 0), std::out_of_range);
    // A rejected index must leave the list as it was, so the check comes after both throws.
    EXPECT_EQ(list, (Strings { "a", "b" }));
}

TEST_F(ListExtTest, RemoveBySwapByItemAndByPredicateTakeTheFirstMatch)
{
    Strings byItem { "a", "b", "a", "c" };
    ListExt::RemoveBySwap(byItem, std::string("a"));
    // The last element, c, takes the place of the first a. The second a stays, which shows that
    // one call removes one match.
    EXPECT_EQ(byItem, (Strings { "c", "b", "a" }));
    EXPECT_THROW(ListExt::RemoveBySwap(byItem, std::string("z")), std::out_of_range);

    Strings byPredicate { "x", "long", "longer", "y" };
    ListExt::RemoveBySwap(byPredicate, [](const std::string& s) { return s.size() > 3; });
    EXPECT_EQ(byPredicate, (Strings { "x", "y", "longer" }));
    EXPECT_THROW(ListExt::RemoveBySwap(byPredicate, [](const std::string& s) { return s.empty(); }), std::out_of_range);
}

TEST_F(ListExtTest, IntArgumentOnAnIntListIsAnIndex)
{
    std::vector<int> list { 10, 1, 30 };
    ListExt::RemoveBySwap(list, 1);
    EXPECT_EQ(list, (std::vector<int> { 10, 30 }));
}

TEST_F(ListExtTest, RemoveBySwapMovesOnlyElements)
{
    // A unique_ptr cannot be copied, so this test compiles only while RemoveBySwap moves its
    // elements.
    std::vector<std::unique_ptr<int>> list;
    list.reserve(3);
    for (int i = 0; i < 3; ++i) {
        list.push_back(std::make_unique<int>(i));
    }
    ListExt::RemoveBySwap(list, 0);
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(*list[0], 2);
    EXPECT_EQ(*list[1], 1);
}

TEST_F(ListExtTest, LastItemOfAMissingOrEmptyListIsEmpty)
{
    const Strings empty;
    const Strings* missing = nullptr;
    EXPECT_EQ(ListExt::GetLastItem(empty), "");
    EXPECT_EQ(ListExt::GetLastItem(missing), "");
    // The empty result follows the element type: an empty string above, a null pointer here.
    EXPECT_EQ(ListExt::GetLastItem(std::vector<std::shared_ptr<int>> {}), nullptr);

    const Strings list { "a", "b" };
    EXPECT_EQ(ListExt::GetLastItem(list), "b");
    EXPECT_EQ(ListExt::GetLastItem(&list), "b");
}

TEST_F(ListExtTest, RemoveLastLeavesAMissingOrEmptyListAlone)
{
    Strings empty;
    ListExt::RemoveLast(empty);
    EXPECT_TRUE(empty.empty());
    Strings* missing = nullptr;
    // Returning without a crash is the whole check for a null list.
    ListExt::RemoveLast(missing);

    Strings list { "a", "b" };
    ListExt::RemoveLast(list);
    EXPECT_EQ(list, Strings { "a" });
    ListExt::RemoveLast(&list);
    EXPECT_TRUE(list.empty());
}

} // namespace
} // namespace prankcall

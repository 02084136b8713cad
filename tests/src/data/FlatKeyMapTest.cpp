/*
 * Checks that the map iterates in ascending key order, whether filled from an unsorted list or by
 * indexing.
 */
#include "src/data/FlatKeyMap.h"

#include <gmock/gmock.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace {

using prankcall::FlatKeyMap;
using testing::ElementsAre;
using testing::Pair;

TEST(FlatKeyMapTest, EntriesInAnyOrderAreKeptSortedAndALaterDuplicateWins)
{
    // Key 10 comes three times and the last value, "Ten", stays. INT_MIN must sort first.
    const FlatKeyMap<std::string> map(std::vector<std::pair<int32_t, std::string>> {
        { 10, "ten" }, { 2, "two" }, { 10, "TEN" }, { INT_MIN, "min" }, { 2, "TWO" }, { 10, "Ten" }, { 7, "seven" } });

    EXPECT_THAT(map, ElementsAre(Pair(INT_MIN, "min"), Pair(2, "TWO"), Pair(7, "seven"), Pair(10, "Ten")));
}

TEST(FlatKeyMapTest, IndexingAddsAMissingKeyInPlaceAndFindsAnExistingOne)
{
    FlatKeyMap<bool> map { { 5, true }, { 1, false } };

    map[3] = true;
    map[5] = false;
    // Indexing alone inserts the key with a default value, false; Find and Contains below insert
    // nothing.
    map[9];

    EXPECT_THAT(map, ElementsAre(Pair(1, false), Pair(3, true), Pair(5, false), Pair(9, false)));
    ASSERT_NE(map.Find(3), nullptr);
    EXPECT_TRUE(*map.Find(3));
    EXPECT_EQ(map.Find(4), nullptr);
    EXPECT_FALSE(map.Contains(0));
    EXPECT_EQ(map.size(), 4U);
}

} // namespace

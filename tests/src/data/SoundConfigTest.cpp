/*
 * Checks the names and numbers of the sound enums, the placeholder lists that CreateDatabase
 * builds, and the test for a missing picture. CreateDatabase is run on a database that already
 * holds an entry, and both lists are then walked entry by entry.
 */
#include "src/data/SoundConfig.h"

#include "tests/support/HostTest.h"

#include <set>

namespace prankcall {
namespace {

using SoundConfigTest = testing_support::HostTest;

TEST_F(SoundConfigTest, EnumNamesAreFixedTextAndUnnamedValuesAreNumbers)
{
    EXPECT_EQ(ToString(SoundType::FAKECALLVIDEO), "FAKECALLVIDEO");
    EXPECT_EQ(ToString(SoundType::FAKEMESSAGE), "FAKEMESSAGE");
    EXPECT_EQ(ToString(SoundType::ADS), "ADS");
    EXPECT_EQ(static_cast<int32_t>(SoundType::ADS), 999);
    // No enumerator has the value 2, so the text falls back to its digits; the -1 below shows the
    // same with a sign.
    EXPECT_EQ(ToString(static_cast<SoundType>(2)), "2");

    EXPECT_EQ(ToString(Player::SantaClaus), "SantaClaus");
    EXPECT_EQ(ToString(Player::Grinch), "Grinch");
    EXPECT_EQ(ToString(Player::LittleMatchGirl), "LittleMatchGirl");
    EXPECT_EQ(ToString(Player::HalloweenPumpkin), "HalloweenPumpkin");
    EXPECT_EQ(ToString(Player::ChristmasSnowman), "ChristmasSnowman");
    EXPECT_EQ(static_cast<int32_t>(Player::ChristmasSnowman), 4);
    EXPECT_EQ(ToString(static_cast<Player>(-1)), "-1");
}

TEST_F(SoundConfigTest, CreateDatabaseReplacesBothListsWithFreePlaceholders)
{
    SoundDatabase database;
    SoundConfig stale;
    stale.id = 99;
    // If CreateDatabase appended instead of replacing, this entry would make the message list 9
    // long, not 8.
    database.fakeMessageData.push_back(stale);

    database.CreateDatabase();

    // Sizes are asserted first because front and back may not be called on an empty vector.
    ASSERT_EQ(database.fakeVideoCallData.size(), 30U);
    ASSERT_EQ(database.fakeMessageData.size(), 8U);
    EXPECT_EQ(database.fakeVideoCallData.front().name, "Fake Video Call 1");
    EXPECT_EQ(database.fakeVideoCallData.back().name, "Fake Video Call 30");
    EXPECT_EQ(database.fakeMessageData.back().name, "Fake Message 8");

    std::set<int32_t> keys;
    for (const auto* list : { &database.fakeVideoCallData, &database.fakeMessageData }) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const SoundConfig& config = (*list)[i];
            // Ids start again at 1 in each list, so an id identifies an entry only together with
            // its type.
            EXPECT_EQ(config.id, static_cast<int32_t>(i) + 1);
            EXPECT_TRUE(config.unlock);
            EXPECT_EQ(config.player, Player::SantaClaus);
            EXPECT_FALSE(SoundConfig::MustNonNull(config.iconBtn));
            // Ids reach 30 at most, below the factor 35, so entries of different types cannot
            // share a key. The 38 distinct keys expected below are the 30 calls plus the 8
            // messages.
            keys.insert(static_cast<int32_t>(config.type) * 35 + config.id);
        }
    }
    for (const auto& config : database.fakeVideoCallData) {
        EXPECT_EQ(config.type, SoundType::FAKECALLVIDEO);
    }
    for (const auto& config : database.fakeMessageData) {
        EXPECT_EQ(config.type, SoundType::FAKEMESSAGE);
    }
    EXPECT_EQ(keys.size(), 38U);
}

TEST_F(SoundConfigTest, MustNonNullFlagsAMissingPicture)
{
    // The result reads the other way round from the name: true means that the path is empty.
    EXPECT_FALSE(SoundConfig::MustNonNull(""));
    EXPECT_TRUE(SoundConfig::MustNonNull("Icons/santa"));
}

} // namespace
} // namespace prankcall

/*
 * Runs GunDataController through app launches: Start loads the catalogues and the saved record, a
 * remote list locks some video calls, and unlocks and use marks end up in savegame.data. Tests
 * that need special files or remote values set them before Start, then check the service's
 * answers, the log and the saved text. Restart imitates a relaunch that keeps files and remote
 * values. Unlocks are direct calls, but use marks arrive through the message hub's worker, so
 * tests drain the hub before looking. Both are stored under one integer key made from type and id.
 */
#include "src/data/GunDataController.h"

#include "src/core/GameConstants.h"
#include "src/core/LoadingEvents.h"
#include "src/core/UseGunEvent.h"
#include "src/data/UnlockGunEvent.h"
#include "tests/src/data/DataTestSupport.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace prankcall;
using data_test::BrokerSpy;
using data_test::DataTest;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

using GunDataControllerTest = DataTest;

// The video-call and chat ids of the test catalogue that count as unlocked.
struct Unlocked {
    // Ids, not list positions, in ascending order, because UnlockedIn counts upwards; the
    // ElementsAre checks depend on that order.
    std::vector<int> calls;
    std::vector<int> chats;
};

// Asks the service about each id instead of reading the catalogue, so saved unlocks, remote locks
// and the test-build flag all show in the answer. The range up to 13 takes in ids without an entry
// and the ad tile's id 13, which must not count as a video call. It also stays below 35, where a
// video call's key would equal that of a chat.
Unlocked UnlockedIn(const GunDataController& service)
{
    Unlocked unlocked;
    for (int id = 0; id <= 13; ++id) {
        if (service.IsGunUnlocked(SoundType::FAKECALLVIDEO, id)) {
            unlocked.calls.push_back(id);
        }
        if (service.IsGunUnlocked(SoundType::FAKEMESSAGE, id)) {
            unlocked.chats.push_back(id);
        }
    }
    return unlocked;
}

// Builds the event with an empty object reference, as the tests here need just the type and id to
// mark a character as used.
UseGunEvent Use(SoundType type, int id)
{
    UseGunEvent event { host::Ref<host::Object> {} };
    event.FakeType = type;
    event.fakeId = id;
    return event;
}

TEST_F(GunDataControllerTest, AFirstLaunchWritesAnEmptyRecordTwiceAndAnnouncesTheLoadOnce)
{
    // The spy is created before Start so that it is already listening when the load is announced.
    BrokerSpy<LoadingEvents> loading;
    GunDataController characters;

    characters.Start();

    ASSERT_EQ(loading.received.size(), 1U);
    EXPECT_EQ(loading.received[0].key, LoadingKey::GunData);
    // Without a saved record Start writes the file twice; with one from an earlier launch it
    // writes once, as the relaunch test below shows.
    EXPECT_EQ(Writes("savegame.data"), 2);
    EXPECT_EQ(SaveFileText("savegame.data"), R"({"gunIdUnlocked":[],"gunUsed":{}})");
    EXPECT_EQ(LinesAt(host::LogLevel::Info, "LoadLocalData -1"), 1);
    EXPECT_EQ(LinesAt(host::LogLevel::Info, "ProcessAfterLoadLocalData"), 1);
    EXPECT_EQ(LinesAt(host::LogLevel::Info, "LoadLocalData 2"), 1);
    EXPECT_EQ(LinesAt(host::LogLevel::Info, "LoadLocalData 3"), 1);
    const Unlocked unlocked = UnlockedIn(characters);
    // With nothing saved and no remote list, the answers come from the catalogue's own unlock
    // values: video call 4 and chat 2 are locked there.
    EXPECT_THAT(unlocked.calls, ElementsAre(1, 2, 3, 5));
    EXPECT_THAT(unlocked.chats, ElementsAre(1));
    EXPECT_TRUE(characters.IsGunUnlocked(SoundType::ADS, 13));
    EXPECT_EQ(characters.GetModeSound()->size(), 2U);
}

// One remote value with its expected outcome. Chats have no column, since the expected chat list
// is the same for every row. Warnings must match in number and order, so a row with none also
// proves that nothing was logged.
struct RemoteLock {
    const char* list;
    std::vector<int> unlockedCalls;
    std::vector<std::string> warnings;
};

TEST_F(GunDataControllerTest, TheRemoteListLocksVideoCallPositionsOnly)
{
    // Numbers in the list are positions from 0, not ids: "0,2" locks ids 1 and 3, leaving 2 and 5.
    // Spaces, tabs, a plus sign and repeats are accepted. Position 4 is the ad tile, so locking it
    // changes no video call. Bad items are skipped one at a time, so the 0 after "x" still locks
    // id 1. An empty value gives no warning, but "," holds two empty items and gives two.
    const RemoteLock cases[] = {
        { "", { 1, 2, 3, 5 }, {} },
        { "0,2", { 2, 5 }, {} },
        { "2,0,2", { 2, 5 }, {} },
        { " 1 ,\t+5 ", { 1, 3 }, {} },
        { "4", { 1, 2, 3, 5 }, {} },
        { "x,0,,6,-1,2147483648,1.0", { 2, 3, 5 },
            { R"(enable_rewarded_list: "x" is not an integer; skipped)",
                R"(enable_rewarded_list: "" is not an integer; skipped)",
                "enable_rewarded_list: position 6 is outside the video-call list of 6 entries; skipped",
                "enable_rewarded_list: position -1 is outside the video-call list of 6 entries; skipped",
                R"(enable_rewarded_list: "2147483648" is not an integer; skipped)",
                R"(enable_rewarded_list: "1.0" is not an integer; skipped)" } },
        { ",", { 1, 2, 3, 5 },
            { R"(enable_rewarded_list: "" is not an integer; skipped)",
                R"(enable_rewarded_list: "" is not an integer; skipped)" } },
    };
    for (const auto& row : cases) {
        // Each row needs a fresh launch, because the log and the recorded bridge calls are checked
        // for this row alone.
        Restart();
        bridge->remoteStrings["enable_rewarded_list"] = row.list;
        GunDataController characters;

        characters.Start();

        const Unlocked unlocked = UnlockedIn(characters);
        EXPECT_THAT(unlocked.calls, ElementsAreArray(row.unlockedCalls)) << row.list;
        EXPECT_THAT(unlocked.chats, ElementsAre(1)) << row.list;
        EXPECT_THAT(LogTexts(host::LogLevel::Warning), ElementsAreArray(row.warnings)) << row.list;
        EXPECT_EQ(bridge->Count("GetRemoteConfigStringValue(enable_rewarded_list)"), 1U) << row.list;
    }
}

TEST_F(GunDataControllerTest, TheRemoteLockChangesTheCatalogueEntryInMemoryOnly)
{
    bridge->remoteStrings["enable_rewarded_list"] = "0";
    GunDataController characters;

    characters.Start();

    // The list is read by position, so entry 0 is the locked one, and the saved record must show
    // no trace of the lock.
    const auto calls = characters.GetSoundByType(SoundType::FAKECALLVIDEO);
    EXPECT_FALSE((*calls)[0].unlock);
    EXPECT_TRUE((*calls)[1].unlock);
    EXPECT_EQ(SaveFileText("savegame.data"), R"({"gunIdUnlocked":[],"gunUsed":{}})");
}

TEST_F(GunDataControllerTest, AnUnlockIsSavedAtOnceAndBeatsTheRemoteLockAtTheNextLaunch)
{
    // Positions 0 and 2 lock ids 1 and 3. The value outlives Restart, so the second launch applies
    // the same lock and id 3 stays open only through the saved unlock.
    bridge->remoteStrings["enable_rewarded_list"] = "0,2";
    {
        // This scope destroys the first service and the spy before Restart resets the process
        // state they were using.
        BrokerSpy<UnlockGunEvent> unlocks;
        GunDataController characters;
        characters.Start();
        ASSERT_FALSE(characters.IsGunUnlocked(SoundType::FAKECALLVIDEO, 3));

        characters.OnUnlockNewGun(SoundType::FAKECALLVIDEO, 3);

        EXPECT_TRUE(characters.IsGunUnlocked(SoundType::FAKECALLVIDEO, 3));
        EXPECT_EQ(unlocks.received.size(), 1U);
        EXPECT_EQ(SaveFileValue("savegame.data")["gunIdUnlocked"], nlohmann::json::array({ 3 }));
    }
    Restart();
    GunDataController characters;

    characters.Start();

    EXPECT_THAT(UnlockedIn(characters).calls, ElementsAre(2, 3, 5));
}

TEST_F(GunDataControllerTest, UnlockingTwiceAppendsTheKeyAgainAndAnnouncesBoth)
{
    BrokerSpy<UnlockGunEvent> unlocks;
    GunDataController characters;
    characters.Start();

    characters.OnUnlockNewGun(SoundType::FAKEMESSAGE, 2);
    characters.OnUnlockNewGun(SoundType::FAKEMESSAGE, 2);

    EXPECT_EQ(unlocks.received.size(), 2U);
    // Chat 2 is stored as 1 * 35 + 2 = 37. The saved list may hold a key more than once, so code
    // reading it must not expect unique entries.
    EXPECT_EQ(SaveFileValue("savegame.data")["gunIdUnlocked"], nlohmann::json::array({ 37, 37 }));
    EXPECT_THAT(UnlockedIn(characters).chats, ElementsAre(1, 2));
}

TEST_F(GunDataControllerTest, InTestBuildsEveryEntryOfBothListsIsUnlocked)
{
    // The flag must be set before Start here. It overrides the catalogue's locks (call 4, chat 2)
    // as well as the remote ones (calls 1 and 3), yet ids without an entry still answer as locked.
    GameConstants::IS_TEST = true;
    bridge->remoteStrings["enable_rewarded_list"] = "0,2";
    GunDataController characters;

    characters.Start();

    const Unlocked unlocked = UnlockedIn(characters);
    EXPECT_THAT(unlocked.calls, ElementsAre(1, 2, 3, 4, 5));
    EXPECT_THAT(unlocked.chats, ElementsAre(1, 2));
    EXPECT_TRUE(characters.IsGunUnlocked(SoundType::ADS, 13));
    EXPECT_TRUE(characters.IsGunUnlocked(SoundType::ADS, 21));
}

TEST_F(GunDataControllerTest, TheListsAreFoundByPrankTypeOrByThePopupsViewIndex)
{
    GunDataController characters;
    // Before Start the lists are null, not empty, so callers have to test the pointer before using
    // it.
    EXPECT_EQ(characters.GetSoundByType(SoundType::FAKECALLVIDEO), nullptr);
    EXPECT_EQ(characters.GetSoundByType(1), nullptr);
    EXPECT_EQ(characters.GetModeSound(), nullptr);
    characters.Start();
    const auto calls = characters.GetSoundByType(SoundType::FAKECALLVIDEO);
    const auto chats = characters.GetSoundByType(SoundType::FAKEMESSAGE);
    ASSERT_NE(calls, nullptr);
    ASSERT_NE(chats, nullptr);
    EXPECT_EQ(calls->size(), 6U);
    EXPECT_EQ(chats->size(), 3U);
    EXPECT_EQ((*chats)[2].type, SoundType::ADS);

    // View indexes run opposite to the SoundType values: view 1 gives the video calls, whose type
    // value is 0, and view 0 gives the chats, whose type value is 1. An ADS query gives null even
    // though ad tiles sit inside both lists.
    const std::pair<const char*, GunDataController::SoundList> cases[] = {
        { "ADS", characters.GetSoundByType(SoundType::ADS) },
        { "SoundType 7", characters.GetSoundByType(static_cast<SoundType>(7)) },
        { "view 1", characters.GetSoundByType(1) },
        { "view 0", characters.GetSoundByType(0) },
        { "view 2", characters.GetSoundByType(2) },
        { "view -1", characters.GetSoundByType(-1) },
        { "message data 1", characters.GetFakeMessageData(1) },
        { "message data 0", characters.GetFakeMessageData(0) },
        { "message data 2", characters.GetFakeMessageData(2) },
    };
    // Matched to the cases by index, so a row added above needs its result at the same place here.
    const GunDataController::SoundList expected[]
        = { nullptr, nullptr, calls, chats, nullptr, nullptr, calls, chats, nullptr };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The same entries as the type query, not copies.
        EXPECT_EQ(cases[i].second.get(), expected[i].get()) << cases[i].first;
    }
}

TEST_F(GunDataControllerTest, AUseMarkFromTheHubsWorkerIsSaved)
{
    GunDataController characters;
    characters.Start();

    Hub().PublishAsync(Use(SoundType::FAKECALLVIDEO, 7));
    Hub().PublishAsync(Use(SoundType::FAKEMESSAGE, 7));
    // Waits until the worker has handled both events; without it the checks below could run before
    // the marks are made.
    Hub().Drain();

    EXPECT_TRUE(characters.IsGunUsed(SoundType::FAKECALLVIDEO, 7));
    EXPECT_TRUE(characters.IsGunUsed(SoundType::FAKEMESSAGE, 7));
    EXPECT_FALSE(characters.IsGunUsed(SoundType::FAKECALLVIDEO, 1));
    // The same id under two types gives separate keys: 7 for the video call and 35 + 7 = 42 for
    // the chat.
    EXPECT_EQ(SaveFileText("savegame.data"), R"({"gunIdUnlocked":[],"gunUsed":{"7":true,"42":true}})");
}

TEST_F(GunDataControllerTest, AUseMarkBeforeTheLoadIsIgnored)
{
    GunDataController characters;

    Hub().PublishAsync(Use(SoundType::FAKECALLVIDEO, 2));
    // Draining before Start makes sure the mark is handled while no record is loaded, instead of
    // arriving late and being accepted.
    Hub().Drain();
    characters.Start();

    EXPECT_FALSE(characters.IsGunUsed(SoundType::FAKECALLVIDEO, 2));
    EXPECT_EQ(SaveFileText("savegame.data"), R"({"gunIdUnlocked":[],"gunUsed":{}})");
}

TEST_F(GunDataControllerTest, ARecordWithoutAUseMapGainsOneAtTheFirstMark)
{
    WriteSaveFile("savegame.data", R"({"gunIdUnlocked":[4]})");
    GunDataController characters;

    characters.Start();

    EXPECT_EQ(LinesAt(host::LogLevel::Info, "LoadLocalData 2"), 0);
    // A missing map stays null through the load and is written out that way, unlike the empty map
    // of a first launch. Use queries must therefore cope with null, and the first mark has to
    // create the map.
    EXPECT_EQ(SaveFileText("savegame.data"), R"({"gunIdUnlocked":[4],"gunUsed":null})");
    EXPECT_TRUE(characters.IsGunUnlocked(SoundType::FAKECALLVIDEO, 4));
    EXPECT_FALSE(characters.IsGunUsed(SoundType::FAKECALLVIDEO, 4));
    Hub().PublishAsync(Use(SoundType::FAKECALLVIDEO, 4));
    Hub().Drain();
    EXPECT_TRUE(characters.IsGunUsed(SoundType::FAKECALLVIDEO, 4));
    EXPECT_EQ(SaveFileText("savegame.data"), R"({"gunIdUnlocked":[4],"gunUsed":{"4":true}})");
}

TEST_F(GunDataControllerTest, MarksAndUnlocksAreReadBackAtTheNextLaunch)
{
    {
        GunDataController characters;
        characters.Start();
        characters.OnUnlockNewGun(SoundType::FAKECALLVIDEO, 4);
        Hub().PublishAsync(Use(SoundType::FAKECALLVIDEO, 4));
        Hub().Drain();
    }
    Restart();
    GunDataController characters;

    characters.Start();

    EXPECT_TRUE(characters.IsGunUnlocked(SoundType::FAKECALLVIDEO, 4));
    EXPECT_TRUE(characters.IsGunUsed(SoundType::FAKECALLVIDEO, 4));
    // Counts saves since Restart only, because each launch starts a new list of recorded saves.
    EXPECT_EQ(Writes("savegame.data"), 1);
    EXPECT_EQ(SaveFileText("savegame.data"), R"({"gunIdUnlocked":[4],"gunUsed":{"4":true}})");
}

TEST_F(GunDataControllerTest, WithoutBothCataloguesTheServiceStaysUnloadedAndTheFileUntouched)
{
    const std::pair<const char*, const char*> missing[] = {
        { "ModeSoundData", "Character catalogue \"Database/ModeSoundData\" did not arrive" },
        { "SoundDatabase", "Character catalogue \"Database/SoundDatabase\" did not arrive" },
    };
    for (const auto& [catalogue, error] : missing) {
        Restart();
        // Both catalogues are written again since the previous row deleted one, and files survive
        // Restart. Each row then lacks exactly one.
        WriteCatalogue("SoundDatabase", data_test::TestSoundDatabase());
        WriteCatalogue("ModeSoundData", data_test::TestModeSoundData());
        RemoveCatalogue(catalogue);
        BrokerSpy<LoadingEvents> loading;
        GunDataController characters;

        characters.Start();
        // A mark sent after the failed load must not create a save file either, which would
        // replace the player's record with an almost empty one.
        Hub().PublishAsync(Use(SoundType::FAKECALLVIDEO, 1));
        Hub().Drain();

        EXPECT_THAT(LogTexts(host::LogLevel::Error), ElementsAre(error)) << catalogue;
        EXPECT_THAT(loading.received, IsEmpty()) << catalogue;
        EXPECT_FALSE(SaveFileExists("savegame.data")) << catalogue;
        EXPECT_EQ(characters.GetSoundByType(SoundType::FAKECALLVIDEO), nullptr) << catalogue;
    }
}

TEST_F(GunDataControllerTest, TheShippedCataloguesLoad)
{
    // Launch has already pointed the data root at the test catalogues, so this has to come after
    // set-up and before Start. A Restart would switch back to the test's folder.
    UseDataRoot(PRANKCALL_ASSETS_DIR);
    GunDataController characters;

    characters.Start();

    ASSERT_NE(characters.GetSoundByType(SoundType::FAKECALLVIDEO), nullptr);
    EXPECT_EQ(characters.GetSoundByType(SoundType::FAKECALLVIDEO)->size(), 34U);
    EXPECT_EQ(characters.GetSoundByType(SoundType::FAKEMESSAGE)->size(), 11U);
    EXPECT_EQ(characters.GetModeSound()->size(), 3U);
    EXPECT_TRUE(characters.IsGunUnlocked(SoundType::FAKECALLVIDEO, 1));
    EXPECT_FALSE(characters.IsGunUnlocked(SoundType::FAKECALLVIDEO, 4));
    EXPECT_THAT(LogTexts(host::LogLevel::Error), IsEmpty());
}

TEST_F(GunDataControllerTest, CharacterKeysAreTypeTimes35PlusId)
{
    EXPECT_EQ(GunDataController::SoundId(SoundType::FAKECALLVIDEO, 7), 7);
    EXPECT_EQ(GunDataController::SoundId(SoundType::FAKEMESSAGE, 7), 42);
    // The ADS type has the value 999, so its keys begin at 999 * 35 = 34965, and id 13 gives
    // 34978. For the largest id the sum is 2147518612, which wraps by 4294967296 to -2147448684.
    EXPECT_EQ(GunDataController::SoundId(SoundType::ADS, 13), 34978);
    // Wraps like 32-bit arithmetic instead of overflowing.
    EXPECT_EQ(GunDataController::SoundId(SoundType::ADS, 2147483647), -2147448684);
}

TEST_F(GunDataControllerTest, DestroySaves)
{
    GunDataController characters;
    characters.Start();
    // Start has already saved, so the test compares against the count at this point instead of a
    // fixed number.
    const int before = Writes("savegame.data");

    characters.Destroy();

    EXPECT_EQ(Writes("savegame.data"), before + 1);
}

} // namespace

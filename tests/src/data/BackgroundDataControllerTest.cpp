/*
 * Drives the background service through broker messages and direct calls, then reads the outcome
 * from message spies, log lines and the save file bg.data. The expected numbers follow from the
 * fixture's six-row catalogue, in which ids 0 and 1 are free, 2 to 4 are locked and id 3 occurs
 * twice. Start() loads the data and begins listening, so messages published earlier have no
 * effect. It also writes the file itself, which is why later write counts are compared with a
 * baseline taken after it.
 */
#include "src/data/BackgroundDataController.h"

#include "src/core/LoadingEvents.h"
#include "tests/src/data/DataTestSupport.h"

#include <gmock/gmock.h>

namespace {

using namespace prankcall;
using data_test::BrokerSpy;
using data_test::DataTest;
using testing::ElementsAre;
using testing::IsEmpty;

using BackgroundDataControllerTest = DataTest;

std::vector<int> UnlockedIn(const BackgroundDataController& service)
{
    std::vector<int> unlocked;
    // Goes past the catalogue's highest id, 4, so an unknown id reported as unlocked shows as
    // well. Ascending order lets callers compare exact lists whatever order the unlocks came in.
    for (int id = 0; id <= 9; ++id) {
        if (service.IsBackgroundUnlocked(id)) {
            unlocked.push_back(id);
        }
    }
    return unlocked;
}

void Publish(const auto& record)
{
    host::MessageBroker::Default().Publish(record);
}

TEST_F(BackgroundDataControllerTest, UnstartedItKnowsNothingAndHearsNothing)
{
    BrokerSpy<RefreshBackground> refreshes;
    BrokerSpy<OnBackgroundUnlocked> unlocks;
    BackgroundDataController backgrounds;

    Publish(SelectBackground { 2 });
    Publish(UnlockBackground { 3 });
    // The direct setter is tried too: without loaded data it must neither move the selection from
    // 0 nor create a file.
    backgrounds.SetCurrentBackground(4);

    EXPECT_EQ(backgrounds.GetBackgroundConfigs(), nullptr);
    EXPECT_EQ(backgrounds.GetBackgroundConfig(0), nullptr);
    EXPECT_THAT(UnlockedIn(backgrounds), IsEmpty());
    EXPECT_EQ(backgrounds.CurrentBackground(), 0);
    EXPECT_THAT(refreshes.received, IsEmpty());
    EXPECT_THAT(unlocks.received, IsEmpty());
    EXPECT_FALSE(SaveFileExists("bg.data"));
}

TEST_F(BackgroundDataControllerTest, AFirstStartUnlocksTheFreeBackgroundsAndWritesTheFileTwice)
{
    BrokerSpy<LoadingEvents> loading;
    BackgroundDataController backgrounds;

    backgrounds.Start();

    // The 6 equals the rows of the test catalogue, with both rows of id 3 counted.
    EXPECT_EQ(LinesAt(host::LogLevel::Info, "Load Bg complete6"), 1);
    EXPECT_EQ(LinesAt(host::LogLevel::Info, "ProcessAfterLoadLocalData"), 1);
    ASSERT_EQ(loading.received.size(), 1U);
    EXPECT_EQ(loading.received[0].key, LoadingKey::BackgroundData);
    EXPECT_THAT(UnlockedIn(backgrounds), ElementsAre(0, 1));
    EXPECT_EQ(backgrounds.CurrentBackground(), 0);
    EXPECT_EQ(Writes("bg.data"), 2);
    // Free backgrounds 0 and 1 count as unlocked without being listed in the file. The comparison
    // is by exact text, so field order and spacing matter here.
    EXPECT_EQ(SaveFileText("bg.data"), R"({"backgroundIdUnlocked":[],"SelectedBackgroundId":0})");
}

TEST_F(BackgroundDataControllerTest, SelectingStoresAnyNewIdSavesAndRefreshes)
{
    BackgroundDataController backgrounds;
    backgrounds.Start();
    BrokerSpy<RefreshBackground> refreshes;
    const int before = Writes("bg.data");

    // 0 is already current after a first start, so this must change nothing.
    Publish(SelectBackground { 0 });
    EXPECT_EQ(Writes("bg.data"), before);
    EXPECT_THAT(refreshes.received, IsEmpty());

    Publish(SelectBackground { 4 });
    Publish(SelectBackground { 4 });
    EXPECT_EQ(refreshes.received.size(), 1U);
    EXPECT_EQ(Writes("bg.data"), before + 1);

    // Neither unlocked nor in the catalogue: stored as it comes.
    Publish(SelectBackground { 99 });
    EXPECT_EQ(refreshes.received.size(), 2U);
    EXPECT_EQ(backgrounds.CurrentBackground(), 99);
    EXPECT_EQ(SaveFileValue("bg.data")["SelectedBackgroundId"], 99);
}

TEST_F(BackgroundDataControllerTest, UnlockingANewBackgroundAppendsSavesAndAnnouncesIt)
{
    BackgroundDataController backgrounds;
    backgrounds.Start();
    BrokerSpy<OnBackgroundUnlocked> unlocks;
    const int before = Writes("bg.data");

    // Id 1 is free and the second 3 is a repeat, so four messages give two announcements and two
    // writes.
    Publish(UnlockBackground { 1 });
    Publish(UnlockBackground { 3 });
    Publish(UnlockBackground { 3 });
    Publish(UnlockBackground { 2 });

    ASSERT_EQ(unlocks.received.size(), 2U);
    EXPECT_EQ(unlocks.received[0].bgId, 3);
    EXPECT_EQ(unlocks.received[1].bgId, 2);
    EXPECT_EQ(Writes("bg.data"), before + 2);
    EXPECT_THAT(UnlockedIn(backgrounds), ElementsAre(0, 1, 2, 3));
    // The file keeps the order of unlocking, 3 before 2, whereas UnlockedIn sorts by id.
    EXPECT_EQ(SaveFileValue("bg.data")["backgroundIdUnlocked"], nlohmann::json::array({ 3, 2 }));
}

TEST_F(BackgroundDataControllerTest, TheSavedUnlocksAndSelectionComeBackAtTheNextStart)
{
    {
        BackgroundDataController backgrounds;
        backgrounds.Start();
        Publish(UnlockBackground { 4 });
        Publish(SelectBackground { 4 });
    }
    // The first controller is gone by now, and Restart() drains pending saves before it resets
    // process state, so the second one can learn of the unlock only from the file.
    Restart();
    BackgroundDataController backgrounds;

    backgrounds.Start();

    EXPECT_THAT(UnlockedIn(backgrounds), ElementsAre(0, 1, 4));
    EXPECT_EQ(backgrounds.CurrentBackground(), 4);
}

TEST_F(BackgroundDataControllerTest, TheCatalogueIsAnsweredInListOrder)
{
    BackgroundDataController backgrounds;
    backgrounds.Start();

    ASSERT_NE(backgrounds.GetBackgroundConfigs(), nullptr);
    EXPECT_EQ(backgrounds.GetBackgroundConfigs()->size(), 6U);
    ASSERT_NE(backgrounds.GetBackgroundConfig(3), nullptr);
    EXPECT_EQ(backgrounds.GetBackgroundConfig(3)->sprite, "bg3 first");
    // Same address, not just equal content: the answer points into the list itself, at index 3,
    // the first of the two rows with id 3.
    EXPECT_EQ(backgrounds.GetBackgroundConfig(3).get(), &(*backgrounds.GetBackgroundConfigs())[3]);
    EXPECT_EQ(backgrounds.GetBackgroundConfig(7), nullptr);
}

TEST_F(BackgroundDataControllerTest, SettingTheCurrentBackgroundSavesWithoutAMessage)
{
    BackgroundDataController backgrounds;
    backgrounds.Start();
    BrokerSpy<RefreshBackground> refreshes;

    backgrounds.SetCurrentBackground(2);

    EXPECT_EQ(backgrounds.CurrentBackground(), 2);
    EXPECT_EQ(SaveFileValue("bg.data")["SelectedBackgroundId"], 2);
    EXPECT_THAT(refreshes.received, IsEmpty());
}

TEST_F(BackgroundDataControllerTest, DestroyDropsTheSubscriptionsWithoutSaving)
{
    BackgroundDataController backgrounds;
    // Destroy() before Start() must be harmless and must not prevent the later start.
    backgrounds.Destroy();
    backgrounds.Start();
    const int before = Writes("bg.data");

    backgrounds.Destroy();
    Publish(SelectBackground { 3 });
    Publish(UnlockBackground { 3 });

    EXPECT_EQ(Writes("bg.data"), before);
    EXPECT_EQ(backgrounds.CurrentBackground(), 0);
    EXPECT_THAT(UnlockedIn(backgrounds), ElementsAre(0, 1));
}

TEST_F(BackgroundDataControllerTest, AMissingCatalogueLeavesTheServiceUnloaded)
{
    RemoveCatalogue("BackgroundDatabase");
    BrokerSpy<LoadingEvents> loading;
    BackgroundDataController backgrounds;

    backgrounds.Start();

    EXPECT_THAT(LogTexts(host::LogLevel::Error),
        ElementsAre("Background catalogue \"Database/BackgroundDatabase\" did not arrive"));
    EXPECT_THAT(loading.received, IsEmpty());
    EXPECT_FALSE(SaveFileExists("bg.data"));
}

} // namespace

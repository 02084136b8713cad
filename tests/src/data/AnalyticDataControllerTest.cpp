/*
 * Checks how AnalyticDataController loads, counts and saves its numbers, and what it sends over
 * the bridge at launch. Each test plays one or more launches: an optional save file, Start, some
 * changes, then a look at memory and at the file. The two can differ on purpose, because a launch
 * raises the open count in memory and a later change writes it. Nothing may be changed before
 * Start, since the saved values are not loaded yet.
 */
#include "src/data/AnalyticDataController.h"

#include "tests/src/data/DataTestSupport.h"

#include <gmock/gmock.h>

#include <climits>
#include <functional>

namespace {

using namespace prankcall;
using data_test::DataTest;
using testing::ElementsAre;

using AnalyticDataControllerTest = DataTest;

TEST_F(AnalyticDataControllerTest, AFirstLaunchReportsItselfOnceAndSwitchesInterstitialsOff)
{
    AnalyticDataController counters;

    counters.Start();

    // The matcher fixes the order as well: the first-launch event goes out before interstitials
    // are switched off.
    EXPECT_THAT(bridge->Texts(), ElementsAre("LogEvent(first_loading_complete, {})", "DisableAdsInter()"));
    EXPECT_EQ(counters.OpenCount(), 1);
    EXPECT_EQ(SaveFileValue("analytic.data")["openCount"], 1);
}

TEST_F(AnalyticDataControllerTest, ALaunchIsCountedInMemoryAndWrittenWithTheNextChange)
{
    {
        AnalyticDataController counters;
        counters.Start();
    }
    // The first controller has left its scope without Destroy, so only what it had already saved
    // reaches the second launch.
    Restart();
    AnalyticDataController counters;

    counters.Start();

    EXPECT_THAT(bridge->Texts(), ElementsAre("DisableAdsInter()"));
    EXPECT_EQ(counters.OpenCount(), 2);
    // Memory says 2 while the file still says 1. Saving an unrelated counter below writes the
    // whole state and brings the file to 2.
    EXPECT_EQ(SaveFileValue("analytic.data")["openCount"], 1);
    counters.SetCountCallEnded(counters.CountCallEnded() + 1);
    EXPECT_EQ(SaveFileValue("analytic.data")["openCount"], 2);
    EXPECT_EQ(SaveFileValue("analytic.data")["countCallEnded"], 1);
}

TEST_F(AnalyticDataControllerTest, ALaunchWithoutChangesCountsFromTheSameValueNextTime)
{
    for (int run = 0; run < 3; ++run) {
        Restart();
        AnalyticDataController counters;

        counters.Start();

        // The first run saves 1. The second loads 1 and counts to 2 without saving, so the third
        // loads 1 again and also ends at 2.
        EXPECT_EQ(counters.OpenCount(), run == 0 ? 1 : 2) << run;
    }
}

TEST_F(AnalyticDataControllerTest, AfterTheFirstGameplayEveryLaunchSwitchesInterstitialsOn)
{
    {
        AnalyticDataController counters;
        counters.Start();
        counters.SetIsPassFirstGameplay(true);
        EXPECT_EQ(SaveFileValue("analytic.data")["isPassFirstGameplay"], true);
    }
    // Two launches show that the flag comes from the file each time and that a launch does not use
    // it up.
    for (int run = 0; run < 2; ++run) {
        Restart();
        AnalyticDataController counters;

        counters.Start();

        EXPECT_THAT(bridge->Texts(), ElementsAre("EnableAdsInter()")) << run;
        EXPECT_TRUE(counters.IsPassFirstGameplay()) << run;
    }
}

TEST_F(AnalyticDataControllerTest, AFileThatLoadsAsNothingReportsAFirstLaunchUntilACounterChanges)
{
    WriteSaveFile("analytic.data", "null");
    for (int run = 0; run < 2; ++run) {
        Restart();
        AnalyticDataController counters;

        counters.Start();

        EXPECT_THAT(bridge->Texts(), ElementsAre("LogEvent(first_loading_complete, {})", "DisableAdsInter()")) << run;
        EXPECT_EQ(counters.OpenCount(), 1) << run;
        // The file is rewritten with an open count of 0, while memory holds 1. The next launch
        // therefore looks like a first one again.
        EXPECT_EQ(SaveFileValue("analytic.data")["openCount"], 0) << run;
    }
}

TEST_F(AnalyticDataControllerTest, CallsAndChatsAreCountedPerCharacterIdInTheirOwnMaps)
{
    AnalyticDataController counters;
    counters.Start();

    counters.OnShowCallingView(3);
    EXPECT_EQ(counters.GetCharacterCallCount(3), 1);
    counters.OnShowCallingView(3);
    counters.OnShowMessageView(3);
    counters.OnShowMessageView(7);

    EXPECT_EQ(counters.GetCharacterCallCount(3), 2);
    // An id that has only chats reads as 0 calls, so the maps do not mix and an absent id is not
    // an error.
    EXPECT_EQ(counters.GetCharacterCallCount(7), 0);
    EXPECT_EQ(counters.GetCharaterMessageCount(3), 1);
    EXPECT_EQ(counters.GetCharaterMessageCount(7), 1);
    const auto file = SaveFileValue("analytic.data");
    // JSON object keys are strings, so character id 3 is stored under "3".
    EXPECT_EQ(file["countCallxxx"], nlohmann::json::parse(R"({"3":2})"));
    EXPECT_EQ(file["countMessagexxx"], nlohmann::json::parse(R"({"3":1,"7":1})"));
}

// One row per counter: its name in the save file, a way to raise it by one and a way to read it.
struct Counter {
    const char* field;
    std::function<void(AnalyticDataController&)> raise;
    std::function<int(const AnalyticDataController&)> read;
};

TEST_F(AnalyticDataControllerTest, EachCounterSetterSavesItsField)
{
    const Counter counters[] = {
        { "countCall", [](auto& c) { c.SetCountCall(c.CountCall() + 1); },
            [](const auto& c) { return c.CountCall(); } },
        { "countMessage", [](auto& c) { c.SetCountMessage(c.CountMessage() + 1); },
            [](const auto& c) { return c.CountMessage(); } },
        { "countCallEnded", [](auto& c) { c.SetCountCallEnded(c.CountCallEnded() + 1); },
            [](const auto& c) { return c.CountCallEnded(); } },
        { "completedLevel", [](auto& c) { c.SetCompletedLevel(c.CompletedLevel() + 1); },
            [](const auto& c) { return c.CompletedLevel(); } },
    };
    AnalyticDataController service;
    service.Start();
    for (const auto& counter : counters) {
        counter.raise(service);
        // Raising twice shows that the setter builds on the stored value, which a single raise
        // from 0 could not prove.
        counter.raise(service);

        EXPECT_EQ(counter.read(service), 2) << counter.field;
        EXPECT_EQ(SaveFileValue("analytic.data")[counter.field], 2) << counter.field;
    }
}

TEST_F(AnalyticDataControllerTest, CountsAtTheLargestValueDoNotWrap)
{
    // Both numbers are the largest int. Adding one would overflow, so the counters have to stay
    // where they are.
    WriteSaveFile("analytic.data", R"({"openCount":2147483647,"countCallxxx":{"3":2147483647}})");
    AnalyticDataController counters;

    counters.Start();
    counters.OnShowCallingView(3);

    EXPECT_EQ(counters.OpenCount(), INT_MAX);
    EXPECT_EQ(counters.GetCharacterCallCount(3), INT_MAX);
    EXPECT_EQ(SaveFileValue("analytic.data")["countCallxxx"]["3"], INT_MAX);
}

TEST_F(AnalyticDataControllerTest, ChangesBeforeTheLoadCannotOverwriteTheFile)
{
    WriteSaveFile("analytic.data", R"({"countCall":4,"openCount":3})");
    AnalyticDataController counters;

    counters.SetCountCall(9);
    counters.OnShowCallingView(1);

    // Neither change reaches the file or memory. Had the 9 been saved, the stored 4 would be lost.
    EXPECT_EQ(Writes("analytic.data"), 0);
    EXPECT_EQ(counters.CountCall(), 0);
    counters.Start();
    EXPECT_EQ(counters.CountCall(), 4);
    EXPECT_EQ(counters.GetCharacterCallCount(1), 0);
    // The file held 3 and this launch adds one.
    EXPECT_EQ(counters.OpenCount(), 4);
}

TEST_F(AnalyticDataControllerTest, DestroySaves)
{
    AnalyticDataController counters;
    counters.Start();
    // Start may write as well, so the test compares against the count taken just before Destroy.
    const int before = Writes("analytic.data");

    counters.Destroy();

    EXPECT_EQ(Writes("analytic.data"), before + 1);
}

} // namespace

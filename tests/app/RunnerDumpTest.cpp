/*
 * Checks the printed object tree from two sides: scenarios run the dump command against the app,
 * while the tests at the end call DumpObjectTrees and ListChildren on trees built by hand, where
 * the number of objects is known. Dump lines are collected in RunResult::trace under their own
 * kind, which trace expectations pass over. The indentation carries the structure, two spaces for
 * each level, so the expected strings here depend on their leading blanks. The names a dump prints
 * are the ones that tap, expect and further dumps accept.
 */
#include "tests/app/AppTestSupport.h"

#include "app/ObjectDump.h"
#include "app/ScenarioRules.h"
#include "host/engine/GameObject.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

// `dump`, which prints the object tree that scenarios address, and the
// children a failed lookup lists.
namespace {

using app_test::RunResult;
using app_test::RunScenario;
using prankcall::RunStatus;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kToVideoList = R"(wait until screen FirstView hidden
wait 1
tap SelectModeView/fakeCallVideoButton
wait 0.5
expect screen SelectGunView
)";

class RunnerDumpTest : public app_test::RunnerFixture {
protected:
    // Keeps the order of the trace and drops the kind, so a line starts with the dumped text
    // itself. When a scenario dumps twice, both results come back in one list, and a test has to
    // find the second header to tell them apart.
    static std::vector<std::string> DumpLines(const RunResult& result)
    {
        std::vector<std::string> lines;
        for (const auto& entry : result.trace) {
            if (entry.kind == "dump") {
                lines.push_back(entry.text);
            }
        }
        return lines;
    }
};

TEST_F(RunnerDumpTest, TheScreenUpListsWhatCanBeTappedAndTheTapTakesIt)
{
    const auto result = RunScenario(Options(), R"(wait until screen FirstView hidden
wait 1
dump
tap SelectModeView/fakeCallVideoButton
wait 0.5
expect screen SelectGunView
)");
    ASSERT_EQ(result.status, RunStatus::Passed) << result.err;
    const auto lines = DumpLines(result);
    // Calling front() on an empty vector is undefined, so the test must end here if nothing was
    // dumped.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "view SelectModeView active");
    // Two blanks mark a child of the screen and four a child of that child. In result.out the kind
    // and one more blank stand in front, which makes "dump   background" with three blanks in all.
    EXPECT_THAT(lines, Contains("  fakeCallVideoButton active, button"));
    EXPECT_THAT(lines, Contains("    label active, text \"Fake Video Call\""));
    EXPECT_THAT(lines, Contains("  fakeMessageButton active, button"));
    // The text trace prints them under their own kind.
    EXPECT_THAT(result.out, HasSubstr("\ndump view SelectModeView active\ndump   background active\n"));
}

TEST_F(RunnerDumpTest, AListShowsItsBuiltItemsWithTheIndexAnItemAddressTakes)
{
    // A dump with a name starts with the address as it was typed, without the word "view" that a
    // dump of the whole screen puts there. The item index in the second dump is the same one that
    // the expect line uses.
    const auto result = RunScenario(Options(), std::string(kToVideoList) + R"(dump SelectGunView
dump SelectGunView/scroller[4]
expect text SelectGunView/scroller[4]/soundName Snowman
)");
    ASSERT_EQ(result.status, RunStatus::Passed) << result.err;
    const auto lines = DumpLines(result);
    EXPECT_EQ(lines.front(), "SelectGunView active");
    EXPECT_THAT(lines, Contains("  scroller active, list of 12 rows of 3 items"));
    // A grid's tiles are numbered across the rows; the rows themselves are not addressed.
    EXPECT_THAT(lines, Contains("    [3] Item0 active"));
    // With three items to a row, index 4 lies in the second row: 4 / 3 = 1, remainder 1, hence
    // Item1. Index 3 is the first tile of that row, hence Item0.
    EXPECT_THAT(lines, Contains("    [4] Item1 active"));
    EXPECT_THAT(lines, Not(Contains(HasSubstr("Content active"))));
    EXPECT_THAT(lines, Not(Contains(HasSubstr("Cell "))));

    // Searching from the second dump's header keeps the first dump out of the check. Other tiles
    // have the same child names, so a match in the whole list would not prove that they belong to
    // item 4.
    const auto item = std::find(lines.begin(), lines.end(), "SelectGunView/scroller[4] active");
    ASSERT_NE(item, lines.end());
    EXPECT_THAT(std::vector<std::string>(item, lines.end()),
        testing::IsSupersetOf(
            { "      soundName active, text \"Snowman\"", "    openInComingViewButton active, button" }));
}

TEST_F(RunnerDumpTest, APopupIsDumpedAboveTheScreenItCovers)
{
    const auto result = RunScenario(Options(), std::string(kToVideoList) + R"(tap SelectGunView/settingButton
wait 1
expect popup SettingPopup
dump
)");
    ASSERT_EQ(result.status, RunStatus::Passed) << result.err;
    const auto lines = DumpLines(result);
    const auto view = std::find(lines.begin(), lines.end(), "view SelectGunView active");
    const auto popup = std::find(lines.begin(), lines.end(), "popup SettingPopup active");
    ASSERT_NE(view, lines.end());
    ASSERT_NE(popup, lines.end());
    // Both iterators point into the same vector, so this compares positions: the screen's lines
    // are printed first and the popup's follow. The check below starts at the popup's header, so
    // that its buttons are not mistaken for the screen's.
    EXPECT_LT(view, popup);
    EXPECT_THAT(std::vector<std::string>(popup, lines.end()),
        testing::IsSupersetOf(
            { "  soundToggle active, toggle", "    label active, text \"Sound\"", "  closeButton active, button" }));
}

TEST_F(RunnerDumpTest, ObjectsPastTheDepthBoundAreCountedAndReachedByDumpingDeeper)
{
    // The second dump starts at the ad view, which is level 4 of the first. Depth is counted anew
    // from the dumped object, so adsIcon, on level 2 there, would be on level 6 of the screen's
    // dump and past its bound of five.
    const auto result = RunScenario(Options(), std::string(kToVideoList) + R"(dump SelectGunView
dump SelectGunView/scroller[0]/adsNativeView
)");
    ASSERT_EQ(result.status, RunStatus::Passed) << result.err;
    const auto lines = DumpLines(result);
    // Five levels below the screen: the list, the tile, its content, the ad view, its content.
    EXPECT_THAT(lines, Contains("          nativeContent inactive (6 objects deeper, not shown)"));
    const auto deeper = std::find(lines.begin(), lines.end(), "SelectGunView/scroller[0]/adsNativeView active");
    ASSERT_NE(deeper, lines.end());
    EXPECT_THAT(std::vector<std::string>(deeper, lines.end()), Contains("    adsIcon inactive"));
}

TEST_F(RunnerDumpTest, DumpLinesAreNotSearchedByTraceExpectations)
{
    const auto listed = RunScenario(Options(), R"(wait until screen FirstView hidden
dump SelectModeView
expect no trace fakeCallVideoButton
expect trace SelectModeView
)");
    EXPECT_EQ(listed.status, RunStatus::Failed);
    EXPECT_THAT(listed.err, HasSubstr("t.scenario:4: expected a trace line containing \"SelectModeView\""));

    std::filesystem::remove_all(dataDir);
    const auto waited = RunScenario(Options(), "wait until screen FirstView hidden\ndump\nwait until Fake Chat 1\n");
    EXPECT_EQ(waited.status, RunStatus::Failed);
    EXPECT_THAT(waited.err, HasSubstr("t.scenario:3: expected Fake Chat within 1 s"));
}

TEST_F(RunnerDumpTest, AFailedLookupNamesTheDeepestPartFoundAndItsChildren)
{
    struct Case {
        const char* line;
        const char* message;
    };
    // The missing part is quoted from the point where the lookup stopped: in the second row
    // content was found, in the item, and its own children are listed. Inactive children come last
    // and are marked. The fourth row shows that a list's row objects are named here, although a
    // dump leaves them out.
    const Case cases[] = {
        { "tap SelectGunView/nothere",
            "expected nothere inside SelectGunView, got no such object; found SelectGunView, holding background, "
            "decorTitle, titleLocalize, backButton, settingButton, scroller, coverGradientBg (inactive)" },
        { "expect active SelectGunView/scroller[2]/content/nothere",
            "expected content/nothere inside item 2 of scroller, got no such object; found "
            "SelectGunView/scroller[2]/content, holding _soundView, rectIconAdsImage, adsNativeView, "
            "openInComingViewButton, _lockView (inactive)" },
        { "scroll SelectGunView/list 1",
            "expected list inside SelectGunView, got no such object; found SelectGunView" },
        { "dump SelectGunView/scroller/Content/nothere",
            "expected scroller/Content/nothere inside SelectGunView, got no such object; found "
            "SelectGunView/scroller/Content, holding Cell 0 to 2, Cell 3 to 5" },
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dataDir);
        const auto result = RunScenario(Options(), std::string(kToVideoList) + c.line + "\n");
        EXPECT_EQ(result.status, RunStatus::Failed) << c.line;
        EXPECT_THAT(result.err, HasSubstr(c.message)) << c.line;
    }
}

TEST_F(RunnerDumpTest, MalformedDumpsStopBeforeAnythingRuns)
{
    // The four mistakes are a second name, an empty screen name, an empty child name and an index
    // that is not a number. None of them may start the app.
    for (const char* line : { "dump A B\n", "dump /x\n", "dump A/\n", "dump A/list[x]\n" }) {
        const auto result = RunScenario(Options(), line);
        EXPECT_EQ(result.status, RunStatus::Malformed) << line;
        EXPECT_THAT(result.err, HasSubstr("t.scenario:1: ")) << line;
        EXPECT_EQ(result.launches, 0) << line;
    }
}

// A wide and deep tree: the bounds cut it and say how much they left out.
TEST(ObjectDumpTest, BoundsCutTheDumpAndCountWhatTheyLeaveOut)
{
    // The root and five rows of four objects each (the row, its cell and two leaves) make 1 + 5 *
    // 4 = 21 objects.
    auto& root = host::GameObject::Create("root");
    for (int i = 0; i < 5; ++i) {
        auto& row = host::GameObject::Create("row" + std::to_string(i), &root);
        auto& cell = host::GameObject::Create("cell", &row);
        host::GameObject::Create("leaf", &cell);
        host::GameObject::Create("leaf", &cell);
    }
    // Depth 1 stops at the rows, each hiding a cell and two leaves. Three lines cover the root and
    // two rows with what they hide, 1 + 2 * 4 = 9 objects, so 21 - 9 = 12 are left for the closing
    // line. That line comes on top of the limit of three.
    EXPECT_THAT(prankcall::DumpObjectTrees({ { &root, "R" } }, { .depth = 1, .lines = 3 }),
        ElementsAre("R active", "  row0 active (3 objects deeper, not shown)",
            "  row1 active (3 objects deeper, not shown)", "... and 12 objects more (dump NAME/CHILD shows a part)"));
    // The leaves are on level 3, so this depth reaches everything: 21 lines, one for each object,
    // and no closing line.
    const auto whole = prankcall::DumpObjectTrees({ { &root, "R" } }, { .depth = 3, .lines = 100 });
    EXPECT_EQ(whole.size(), 21U);
    EXPECT_THAT(whole, Not(Contains(HasSubstr("..."))));
}

TEST(ObjectDumpTest, ChildrenAreListedActiveFirstUpToTheirLimit)
{
    auto& parent = host::GameObject::Create("parent");
    for (int i = 0; i < 22; ++i) {
        // The remainder is 0 for 0, 8 and 16, so c0, c8 and c16 are inactive and 19 children are
        // active. The 19 come first in the order they were created, c0 fills the twentieth place,
        // and c8 and c16 are the "2 more". Changing ChildrenListed changes this ending.
        host::GameObject::Create("c" + std::to_string(i), &parent).SetActive(i % 8 != 0);
    }
    const std::string listed = prankcall::ListChildren(parent, prankcall::ScenarioLimits::ChildrenListed);
    EXPECT_TRUE(listed.starts_with("c1, c2, c3, c4, c5, c6, c7, c9,")) << listed;
    EXPECT_TRUE(listed.ends_with(", c21, c0 (inactive) and 2 more")) << listed;
    EXPECT_EQ(prankcall::ListChildren(host::GameObject::Create("lonely"), 20), "no children");
}

} // namespace

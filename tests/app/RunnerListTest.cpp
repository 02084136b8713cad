#include "tests/app/AppTestSupport.h"

#include "app/Scenario.h"
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/listview/ListView.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

// The items of recycling list views as scenarios address them: by position,
// scrolled into view first, and the list's row count.
namespace {

using app_test::RunScenario;
using prankcall::CommandKind;
using prankcall::RunStatus;
using prankcall::Scenario;
using prankcall::ScenarioSyntaxError;
using testing::HasSubstr;

// From the home screen to the list of chat characters: eleven entries, three
// to a row.
constexpr const char* kToChatList = R"(wait until screen FirstView hidden
wait 1
tap SelectModeView/fakeMessageButton
wait 0.5
expect screen SelectGunView
)";

class RunnerListTest : public app_test::RunnerFixture {
protected:
    // Call this only after a run that reached SelectGunView, since each lookup is dereferenced as
    // it comes. Call it again after another run rather than keeping the reference, which belongs
    // to the run before.
    static host::ListView& CharacterList()
    {
        return *host::Engine::FindObject("SelectGunView")->Find("scroller")->GetComponent<host::ListView>();
    }
};

TEST(RunnerListSyntaxTest, ItemAddressesAndListCommandsParse)
{
    const auto scenario = Scenario::Parse(R"(tap A/list[3]/button
tap A/panel/list[0]
expect text A/list[12]/label some text
expect active A/list[1]/dots
expect inactive A/list[1]
scroll A/panel/list 7
expect rows A/list 0
)",
        "t.scenario");
    const auto& commands = scenario.Commands();
    // An ASSERT, because the lines below index into the list and must not run on a shorter one.
    ASSERT_EQ(commands.size(), 7U);
    EXPECT_EQ(commands[0].kind, CommandKind::Tap);
    // The text to expect stays one argument with its spaces, and the address before it is kept
    // unsplit.
    EXPECT_EQ(commands[2].args, (std::vector<std::string> { "A/list[12]/label", "some text" }));
    EXPECT_EQ(commands[5].kind, CommandKind::Scroll);
    // The trailing number of scroll and expect rows goes to the number field and is not repeated
    // among the arguments.
    EXPECT_EQ(commands[5].args, std::vector<std::string> { "A/panel/list" });
    EXPECT_EQ(commands[5].number, 7);
    EXPECT_EQ(commands[6].kind, CommandKind::ExpectRows);
    EXPECT_EQ(commands[6].number, 0);

    // The name ends at the first slash, the list is what stands between there and the bracket, and
    // the child is what follows the bracket. List and child may therefore be paths with slashes of
    // their own.
    const auto address = prankcall::ParseItemAddress("A/panel/list[3]/row/button");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->name, "A");
    EXPECT_EQ(address->list, "panel/list");
    EXPECT_EQ(address->index, 3);
    EXPECT_EQ(address->child, "row/button");
    // A path without an index is no error here, just not an item address, and gives an empty
    // result.
    EXPECT_FALSE(prankcall::ParseItemAddress("A/button"));
}

TEST(RunnerListSyntaxTest, AMalformedItemOrListLineIsASyntaxError)
{
    struct Case {
        const char* line;
        const char* message;
    };
    // A target may hold one index only, and scroll and expect rows take none, because they address
    // the list as a whole and have N as a separate word.
    const Case cases[] = {
        { "tap A/list[x]/button", "tap: an item's index is a whole number from 0, not 'x'" },
        { "tap A/list[-1]/button", "an item's index is a whole number from 0" },
        { "tap A/[1]/button", "an item is NAME/LIST[N] or NAME/LIST[N]/CHILD" },
        { "tap A/list[1]button", "an item is NAME/LIST[N] or NAME/LIST[N]/CHILD" },
        { "tap A/list[1]/", "an item is NAME/LIST[N] or NAME/LIST[N]/CHILD" },
        { "tap A/list[1", "an item is NAME/LIST[N] or NAME/LIST[N]/CHILD" },
        { "tap A/list]1", "a ']' without its '['" },
        { "expect text A/list[1]/a[2]/b hello", "expect text: one item index per target" },
        { "expect active A/list[]", "expect active: an item's index is a whole number from 0" },
        { "scroll A/list", "scroll needs NAME/LIST N, with N a whole number" },
        { "scroll A/list 1.5", "scroll needs NAME/LIST N" },
        { "scroll A/list -2", "scroll needs NAME/LIST N" },
        { "scroll A/list[1] 2", "scroll needs NAME/LIST N" },
        { "scroll list 2", "scroll needs NAME/LIST N" },
        { "expect rows A/list", "expect rows needs NAME/LIST N" },
        { "expect rows A/list 3 4", "expect rows needs NAME/LIST N" },
    };
    for (const Case& c : cases) {
        try {
            static_cast<void>(Scenario::Parse(std::string("wait 1\n") + c.line + "\n", "t.scenario"));
            // Reached only if Parse did not throw. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.line << " parsed";
        } catch (const ScenarioSyntaxError& error) {
            EXPECT_EQ(error.Line(), 2) << c.line;
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.line;
        }
    }
}

TEST_F(RunnerListTest, AnItemOfAGridIsCountedAcrossTheRowsAndScrolledIntoView)
{
    // Eleven entries at three to a row fill three rows and leave two entries for a fourth, hence 4
    // rows and not 11.
    const auto quiet = RunScenario(Options(), std::string(kToChatList) + "expect rows SelectGunView/scroller 4\n");
    ASSERT_EQ(quiet.status, RunStatus::Passed) << quiet.err;
    // Row 3 holds items 9 and 10. A recycling list has cell views only for rows in view, so a null
    // pointer tells that the row is not shown yet.
    EXPECT_EQ(CharacterList().GetCellViewAtDataIndex(3), nullptr) << "the last row starts out of view";

    std::filesystem::remove_all(dataDir);
    const auto scrolled = RunScenario(Options(), std::string(kToChatList) + R"(scroll SelectGunView/scroller 10
expect text SelectGunView/scroller[10]/soundName Jolly Snowman
)");
    ASSERT_EQ(scrolled.status, RunStatus::Passed) << scrolled.err;
    host::ListView& list = CharacterList();
    ASSERT_NE(list.GetCellViewAtDataIndex(3), nullptr);
    // No further than needed: the last row's end, spacing included, sits at
    // the bottom of the view.
    EXPECT_FLOAT_EQ(
        list.ScrollPosition() + list.ViewportHeight(), list.ContentHeight() - list.paddingBottom + list.spacing);

    std::filesystem::remove_all(dataDir);
    // Going down to item 10 first leaves row 0 above the view, so that the address of item 0 has
    // to scroll back up. Item 1 is in that same row and moves nothing further.
    const auto back = RunScenario(Options(), std::string(kToChatList) + R"(scroll SelectGunView/scroller 10
expect text SelectGunView/scroller[0]/soundName Santa Claus
expect active SelectGunView/scroller[1]/openInComingViewButton
)");
    ASSERT_EQ(back.status, RunStatus::Passed) << back.err;
    EXPECT_FLOAT_EQ(CharacterList().ScrollPosition(), CharacterList().paddingTop)
        << "a row above comes in at the top of the view";
}

TEST_F(RunnerListTest, AMissingItemOrListFailsWithWhatItFound)
{
    struct Case {
        const char* line;
        const char* message;
    };
    // These lines are well formed, and only the running app can show that they do not apply, so
    // the status is Failed. Item 12 would be the first of row 4 (12 / 3), one past the last row,
    // 3.
    const Case cases[] = {
        { "expect rows SelectGunView/scroller 5", "expected 5 rows in SelectGunView/scroller, got 4" },
        { "scroll SelectGunView/scroller 12", "expected item 12 in SelectGunView/scroller, got 4 rows of 3 items" },
        { "tap SelectGunView/scroller[40]/openInComingViewButton", "expected item 40 in SelectGunView/scroller" },
        { "expect text SelectGunView/scroller[0]/nothing x", "expected nothing inside item 0 of scroller" },
        { "expect rows SelectGunView/backButton 1", "expected a list view on SelectGunView/backButton" },
        { "scroll SelectGunView/noList 1", "expected noList inside SelectGunView, got no such object" },
        { "tap NoView/scroller[0]/button", "expected NoView up to tap scroller" },
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dataDir);
        const auto result = RunScenario(Options(), std::string(kToChatList) + c.line + "\n");
        EXPECT_EQ(result.status, RunStatus::Failed) << c.line;
        EXPECT_THAT(result.err, HasSubstr(std::string("t.scenario:6: ") + c.message)) << c.line;
    }
}

} // namespace

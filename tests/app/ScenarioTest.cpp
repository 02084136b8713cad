/*
 * Checks how the text of a scenario becomes a list of commands. Scenario::Parse takes the text and
 * a file name, and the tests read back the kind, arguments, number and line of the commands in
 * their written order. Text it can't accept ends in a ScenarioSyntaxError whose message starts
 * with the file name and line. The last test asks RunsFrames about single command kinds, without
 * parsing anything.
 */
#include "app/Scenario.h"

#include <gtest/gtest.h>

namespace {

using prankcall::CommandKind;
using prankcall::Scenario;
using prankcall::ScenarioSyntaxError;

TEST(ScenarioTest, ParsesEveryCommandWithItsArguments)
{
    const auto scenario = Scenario::Parse(R"(# the main road
remote show_open_ads false
answer IsOnline false
clock 2026-03-10T15:00

wait 1.5
frames 3   # a trailing comment
tap SelectModeView/fakeCallVideoButton
back
native OnShowInterAds 9999
native OnNetworkLost
deeplink app://open/referral/ABC#frag
restart
clock +2.5
expect screen SelectGunView
expect popup RatePopup
expect no popup
expect trace open_scene {"name":"FirstView"}
expect file setting.data isSoundOn true
)",
        "main.scenario");
    const auto& c = scenario.Commands();
    // This has to be an ASSERT, because the indexes below go up to 16 and would run past the end
    // of a shorter list.
    ASSERT_EQ(c.size(), 17U);
    EXPECT_EQ(c[0].kind, CommandKind::Remote);
    EXPECT_EQ(c[0].args, (std::vector<std::string> { "show_open_ads", "false" }));
    EXPECT_EQ(c[2].kind, CommandKind::Clock);
    EXPECT_FALSE(c[2].relative);
    EXPECT_EQ(c[3].kind, CommandKind::Wait);
    EXPECT_DOUBLE_EQ(c[3].number, 1.5);
    EXPECT_EQ(c[3].line, 6);
    EXPECT_DOUBLE_EQ(c[4].number, 3);
    EXPECT_EQ(c[5].args[0], "SelectModeView/fakeCallVideoButton");
    EXPECT_EQ(c[7].args, (std::vector<std::string> { "OnShowInterAds", "9999" }));
    EXPECT_EQ(c[8].args, (std::vector<std::string> { "OnNetworkLost" }));
    // A # inside a word stays part of it, while the one after frames 3, which follows spaces,
    // starts a comment.
    EXPECT_EQ(c[9].args[0], "app://open/referral/ABC#frag");
    // The leading + makes the clock relative: +2.5 gives the number 2.5, where the full date at
    // index 2 leaves the flag false.
    EXPECT_TRUE(c[11].relative);
    EXPECT_DOUBLE_EQ(c[11].number, 2.5);
    EXPECT_EQ(c[15].kind, CommandKind::ExpectTrace);
    // The text after expect trace stays one argument, spaces and quotes included, while expect
    // file is split into three.
    EXPECT_EQ(c[15].args[0], R"(open_scene {"name":"FirstView"})");
    EXPECT_EQ(c[16].args, (std::vector<std::string> { "setting.data", "isSoundOn", "true" }));
}

TEST(ScenarioTest, AMalformedLineIsReportedWithItsNumber)
{
    struct Case {
        const char* line;
        const char* message;
    };
    // The messages are fragments, looked for anywhere in the error text. The date 2026-02-30 has
    // the right shape but names no real day, so it must be refused as well.
    const Case cases[] = {
        { "jump 3", "unknown command 'jump'" },
        { "wait", "missing an argument" },
        { "wait soon", "wait needs a number of seconds" },
        { "wait -1", "wait needs a number of seconds" },
        { "frames 2.5", "whole number of frames" },
        { "tap SelectModeView", "tap needs NAME/CHILD" },
        { "tap /button", "tap needs NAME/CHILD" },
        { "back now", "back takes 0 argument(s)" },
        { "remote show_open_ads", "missing an argument" },
        { "clock yesterday", "clock needs YYYY-MM-DDTHH:MM or +HOURS" },
        { "clock 2026-02-30T10:00", "clock needs YYYY-MM-DDTHH:MM or +HOURS" },
        { "clock +x", "clock +HOURS needs a number of hours" },
        { "expect", "expect needs what to expect" },
        { "expect screen", "expect screen needs exactly one name" },
        { "expect screen A B", "expect screen needs exactly one name" },
        { "expect no screen", "expected 'expect no popup'" },
        { "expect no trace", "expected 'expect no popup' or 'expect no trace TEXT'" },
        { "expect trace", "expect trace needs a text" },
        { "expect file setting.data isSoundOn", "expect file needs FILE FIELD VALUE" },
        { "expect weather sunny", "unknown expectation 'weather'" },
    };
    for (const Case& c : cases) {
        try {
            // A command, a blank line and a comment come first, so the malformed line is the
            // fourth and the error must say 4.
            Scenario::Parse(std::string("wait 1\n\n# comment\n") + c.line + "\nwait 1\n", "s.scenario");
            ADD_FAILURE() << c.line << " parsed";
        } catch (const ScenarioSyntaxError& error) {
            EXPECT_EQ(error.Line(), 4) << c.line;
            const std::string what = error.what();
            // Searching backwards from position 0 can match only at 0, so this is a test for a
            // prefix.
            EXPECT_EQ(what.rfind("s.scenario:4: ", 0), 0U) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST(ScenarioTest, ExpectNoTraceTakesTheRestOfTheLine)
{
    const auto scenario
        = Scenario::Parse("expect no trace notification send on daily_channel\nexpect no popup\n", "s.scenario");
    const auto& c = scenario.Commands();
    ASSERT_EQ(c.size(), 2U);
    EXPECT_EQ(c[0].kind, CommandKind::ExpectNoTrace);
    EXPECT_EQ(c[0].args, (std::vector<std::string> { "notification send on daily_channel" }));
    EXPECT_EQ(c[1].kind, CommandKind::ExpectNoPopup);
}

TEST(ScenarioTest, OnlySettingsComeBeforeTheAppStarts)
{
    EXPECT_FALSE(Scenario::RunsFrames(CommandKind::Remote));
    EXPECT_FALSE(Scenario::RunsFrames(CommandKind::Answer));
    EXPECT_TRUE(Scenario::RunsFrames(CommandKind::Wait));
    EXPECT_TRUE(Scenario::RunsFrames(CommandKind::ExpectScreen));
}

} // namespace

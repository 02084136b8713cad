/*
 * Pins the values of GameConstants, so that an edit to a text, a code or a flag's default shows up
 * here before it changes a file name, a view lookup or an analytics name. Constants are compared
 * with literals written out by hand, either one by one or in tables walked by a loop. The build
 * flags are the exception: they can be changed at run time, so their test overwrites them and then
 * resets the process state to see the defaults come back.
 */
#include "src/core/GameConstants.h"

#include "tests/support/HostTest.h"

#include <string_view>
#include <type_traits>

namespace prankcall {
namespace {

using GameConstantsTest = testing_support::HostTest;

TEST_F(GameConstantsTest, BuildFlagsStartAsShippedAndAResetRestoresThem)
{
    // These first checks see the true defaults only while no earlier test in the same process
    // leaves a flag changed.
    EXPECT_FALSE(GameConstants::IS_TEST);
    EXPECT_FALSE(GameConstants::ADS_OFF);
    EXPECT_TRUE(GameConstants::SHOW_LOG);
    EXPECT_FALSE(GameConstants::IN_GAME_VIEW);

    // Each of these three gets the opposite of its default, because a flag that already had its
    // default value would pass the later checks even if the reset did nothing.
    GameConstants::IS_TEST = true;
    GameConstants::ADS_OFF = true;
    GameConstants::SHOW_LOG = false;
    host::ProcessState::ResetAll();

    EXPECT_FALSE(GameConstants::IS_TEST);
    EXPECT_FALSE(GameConstants::ADS_OFF);
    EXPECT_TRUE(GameConstants::SHOW_LOG);
}

// decltype of a plain name yields its declared type, so a reference would appear as const
// std::string_view& and stop the build, while the text comparisons below would still pass. Both
// kinds of check are needed: one for the declaration, one for the value.
TEST_F(GameConstantsTest, EventAndParameterNamesShareTextButAreSeparateFields)
{
    // A field of its own holds its text; one declared as a reference to the
    // other would follow any change of it.
    static_assert(std::is_same_v<decltype(GameConstants::EVENT_COUNT_CALL), const std::string_view>);
    static_assert(std::is_same_v<decltype(GameConstants::PARAM_COUNT_CALL), const std::string_view>);
    static_assert(std::is_same_v<decltype(GameConstants::EVENT_COUNT_MESSAGE), const std::string_view>);
    static_assert(std::is_same_v<decltype(GameConstants::PARAM_COUNT_MESS), const std::string_view>);

    EXPECT_EQ(GameConstants::EVENT_COUNT_CALL, "count_call");
    EXPECT_EQ(GameConstants::PARAM_COUNT_CALL, "count_call");
    EXPECT_EQ(GameConstants::EVENT_COUNT_MESSAGE, "count_message");
    EXPECT_EQ(GameConstants::PARAM_COUNT_MESS, "count_message");
}

// Two similar name pairs are easy to mix up here: "Views/GameView" and "Views/GunView" are
// different prefab paths, and the registered name "GunView" is the last part of the second one.
TEST_F(GameConstantsTest, InCallScreenLoadsFromGameViewButRegistersAsGunView)
{
    EXPECT_EQ(GameConstants::PREFAB_GAME_VIEW, "Views/GameView");
    EXPECT_EQ(GameConstants::GUN_VIEW_NAME, "GunView");
    EXPECT_EQ(GameConstants::PREFAB_GUN_VIEW, "Views/GunView");
}

// One row of the text table. The constant's name travels with the two texts because a failed
// comparison alone would not tell which constant is wrong.
struct TextCase {
    std::string_view field;
    std::string_view actual;
    std::string_view expected;
};

// Texts that reach files, the UI framework, analytics and remote configuration,
// with their odd spellings, spaces and prefixes.
TEST_F(GameConstantsTest, TextsBindExactlyAsWritten)
{
    // Spelling, case and spaces all count, so "charater_id" and the space in "SelectModeView 2"
    // must stay as they are. A trailing underscore also tells constants apart: "completed_level_"
    // is the event, "completed_level" the parameter.
    const TextCase cases[] = {
        { "SAVE_GAME_FILE_PATH", GameConstants::SAVE_GAME_FILE_PATH, "savegame.data" },
        { "SETTING_FILE_PATH", GameConstants::SETTING_FILE_PATH, "setting.data" },
        { "ANALYTIC_DATA_FILE_PATH", GameConstants::ANALYTIC_DATA_FILE_PATH, "analytic.data" },
        { "BACKGROUND_FILE_PATH", GameConstants::BACKGROUND_FILE_PATH, "bg.data" },
        { "SOUND_DATABASE_FILE_PATH", GameConstants::SOUND_DATABASE_FILE_PATH, "Database/SoundDatabase" },
        { "SOUNDMODE_DATA_FILE_PATH", GameConstants::SOUNDMODE_DATA_FILE_PATH, "Database/ModeSoundData" },
        { "POPUP_SELECTBACKGROUND_NAME", GameConstants::POPUP_SELECTBACKGROUND_NAME, "SelectBackGroundUIPopup" },
        { "POPUP_UNLOCK_NAME", GameConstants::POPUP_UNLOCK_NAME, "UnlockNewWeaponPopup" },
        { "RANDOM_MESSAGE_POPUP", GameConstants::RANDOM_MESSAGE_POPUP, "RandomNotification" },
        { "SELECT_GUN_VIEW_NAME", GameConstants::SELECT_GUN_VIEW_NAME, "SelectGunView" },
        { "SELECT_MODE_VIEW_NAME", GameConstants::SELECT_MODE_VIEW_NAME, "SelectModeView" },
        { "SELECT_MODE_VIEW_NAME2", GameConstants::SELECT_MODE_VIEW_NAME2, "SelectModeView 2" },
        { "PREFAB_SELECT_MODE2", GameConstants::PREFAB_SELECT_MODE2, "Views/SelectModeView 2" },
        { "TAG_UI", GameConstants::TAG_UI, "UI" },
        { "TAG_NAME_MAIN", GameConstants::TAG_NAME_MAIN, "Main" },
        { "ADS_UNAVAIL_TITLE_TEXT", GameConstants::ADS_UNAVAIL_TITLE_TEXT, "key_ads_unavail" },
        { "ADS_UNAVAIL_MESSAGE_TEXT", GameConstants::ADS_UNAVAIL_MESSAGE_TEXT, "key_try_again" },
        { "EVENT_FIRST_OPEN_GAME", GameConstants::EVENT_FIRST_OPEN_GAME, "first_loading_complete" },
        { "EVENT_COUNT_CALL_CHARACTER", GameConstants::EVENT_COUNT_CALL_CHARACTER, "count_call_" },
        { "EVENT_COUNT_CHARACTER_MESSAGE", GameConstants::EVENT_COUNT_CHARACTER_MESSAGE, "count_message_" },
        { "EVENT_COMPLETED_LEVEL", GameConstants::EVENT_COMPLETED_LEVEL, "completed_level_" },
        { "PARAM_COMPLETED_LEVEL", GameConstants::PARAM_COMPLETED_LEVEL, "completed_level" },
        { "PARAM_CHARACTER_ID", GameConstants::PARAM_CHARACTER_ID, "charater_id" },
        { "SHOW_INTER_SELECT_CHARACTER_TO_INCOMING", GameConstants::SHOW_INTER_SELECT_CHARACTER_TO_INCOMING,
            "onclickselectcharacter" },
        { "RK_BANNER_TYPE_OF_SCREEN", GameConstants::RK_BANNER_TYPE_OF_SCREEN, "banner_type_of_screen_" },
        { "RK_INTER_DECLINE_FULLSCREEN_INCOMING_CALL", GameConstants::RK_INTER_DECLINE_FULLSCREEN_INCOMING_CALL,
            "show_inter_decline_fullscreen_incoming_call" },
        { "RK_INTER_AFTER_REJECT_CALL_NOTIFICATION", GameConstants::RK_INTER_AFTER_REJECT_CALL_NOTIFICATION,
            "show_inter_after_reject_call_notification" },
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong text.
    // string_view equality compares length and characters, not addresses.
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.field;
    }
}

TEST_F(GameConstantsTest, CodesAndScreenIds)
{
    // Each pair holds the constant first and its expected number second. A failure names the row
    // by its index from 0, so "case 5" is INCOMMING_VIEW_ID; a new row in the middle shifts the
    // numbers after it.
    const std::pair<int32_t, int32_t> cases[] = {
        { GameConstants::DEFAULT_ADS_REQUEST_CODE, 9999 },
        { GameConstants::RELOAD_ADS_REQUEST_CODE, 9 },
        { GameConstants::UNLOCK_GUN_ADS_REQUEST_CODE, 99 },
        { GameConstants::UNLOCK_BG_ADS_REQUEST_CODE, 199 },
        { GameConstants::INTER_ADS_REQUEST_CODE_1, 1991 },
        { GameConstants::INCOMMING_VIEW_ID, 1 },
        { GameConstants::CALLING_VIEW_ID, 2 },
        { GameConstants::ENDCALL_VIEW_ID, 3 },
        { GameConstants::MESSAGE_VIEW_ID, 4 },
        { GameConstants::BANNER_TYPE, 0 },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
    }
}

TEST_F(GameConstantsTest, CrossPromotionIdsAreDistinctStoreIds)
{
    EXPECT_NE(GameConstants::CROSS_GAME_1, GameConstants::CROSS_GAME_2);
    // The empty check has to stand by itself, since find_first_of on an empty text also returns
    // npos. The second check rejects anything longer than a bare id, such as a link, which would
    // contain a slash or a question mark.
    for (const std::string_view id : { GameConstants::CROSS_GAME_1, GameConstants::CROSS_GAME_2 }) {
        EXPECT_FALSE(id.empty());
        EXPECT_EQ(id.find_first_of(" /?&"), std::string_view::npos) << id;
    }
}

} // namespace
} // namespace prankcall

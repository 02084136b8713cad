/*
 * Collects the names and codes that separate parts of the app must agree on, together with three
 * build flags that can change at run time. Everything except those flags is constexpr, so it takes
 * part in no start-up order and can be read from a static initialiser. The flags are ordinary
 * static variables defined in GameConstants.cpp, which also registers the reset that restores
 * their starting values.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace prankcall {

// The app's table of fixed values. The texts reach files, the UI framework's
// look-ups, analytics and remote configuration, so each binds exactly as written.
class GameConstants {
public:
    // Build flags. Not constants, so that tests can run the app both ways; a process
    // reset puts them back.
    static bool IS_TEST;
    // Like the other two flags, a plain bool without synchronisation: change it only while no
    // other thread reads it.
    static bool ADS_OFF;
    // Starts as true, unlike the two flags above. GameSingleton::InitServices copies it into the
    // three DLog switches, so a change made after that call does not reach them until InitServices
    // runs again.
    static bool SHOW_LOG;
    // Fixed at compile time, so tests cannot flip it the way they can flip the flags above.
    static constexpr bool IN_GAME_VIEW = false;

    // Ad request codes.
    static constexpr int32_t DEFAULT_ADS_REQUEST_CODE = 9999;
    // The codes are plain int32_t, so the compiler does not catch a mix-up with a screen code.
    // These four and the two interstitial codes further down all differ (9999, 9, 99, 199, 1991,
    // 1992); give a new request a value outside that set.
    static constexpr int32_t RELOAD_ADS_REQUEST_CODE = 9;
    static constexpr int32_t UNLOCK_GUN_ADS_REQUEST_CODE = 99;
    static constexpr int32_t UNLOCK_BG_ADS_REQUEST_CODE = 199;

    // Save-file names.
    static constexpr std::string_view SAVE_GAME_FILE_PATH = "savegame.data";
    // Each save name is a bare file name, and the four differ. After a change, data already stored
    // under the old name is not found under the new one.
    static constexpr std::string_view SETTING_FILE_PATH = "setting.data";
    static constexpr std::string_view ANALYTIC_DATA_FILE_PATH = "analytic.data";
    static constexpr std::string_view BACKGROUND_FILE_PATH = "bg.data";

    // Store ids of the cross-promoted apps.
    static constexpr std::string_view CROSS_GAME_1 = "com.prankcall.santa.video";
    static constexpr std::string_view CROSS_GAME_2 = "com.prankcall.santa.chat";

    // Catalogue resource paths.
    static constexpr std::string_view SOUND_DATABASE_FILE_PATH = "Database/SoundDatabase";
    // The value turns the words of the constant's name round: "ModeSoundData", not
    // "SoundModeData". Like the screen paths further down, it carries no file extension.
    static constexpr std::string_view SOUNDMODE_DATA_FILE_PATH = "Database/ModeSoundData";
    static constexpr std::string_view BACKGROUND_DATABASE_FILE_PATH = "Database/BackgroundDatabase";

    // Popup names, as the UI framework hands the popups out.
    static constexpr std::string_view POPUP_LOST_INTERNET_NAME = "LostInternetPopup";
    static constexpr std::string_view POPUP_MINILOADING_NAME = "MiniLoadingPopup";
    static constexpr std::string_view POPUP_SETTING_NAME = "SettingPopup";
    // Popup names follow no single pattern: this one has a capital G and ends in "UIPopup", the
    // next has an underscore, and RANDOM_MESSAGE_POPUP has no "Popup" in its text. Use the
    // constants instead of building a name.
    static constexpr std::string_view POPUP_SELECTBACKGROUND_NAME = "SelectBackGroundUIPopup";
    static constexpr std::string_view POPUP_BROKENSCREEN_NAME = "BrokenScreen_Popup";
    static constexpr std::string_view POPUP_RELOAD_NAME = "ReloadPopup";
    static constexpr std::string_view POPUP_RATE_NAME = "RatePopup";
    static constexpr std::string_view POPUP_UNLOCK_NAME = "UnlockNewWeaponPopup";
    static constexpr std::string_view COMMON_POPUP_NAME = "CommonMessagePopup";
    static constexpr std::string_view LANGUAGE_POPUP = "LanguagePopup";
    static constexpr std::string_view UNLOCK_BACKGROUND_POPUP = "UnlockBackgroundPopup";
    static constexpr std::string_view POPUP_ALERT_NAME = "AlertPopup";
    static constexpr std::string_view RANDOM_MESSAGE_POPUP = "RandomNotification";

    // View ids of the screens.
    static constexpr std::string_view FIRST_VIEW_NAME = "FirstView";
    static constexpr std::string_view SELECT_GUN_VIEW_NAME = "SelectGunView";
    static constexpr std::string_view IN_COMING_VIEW_NAME = "InComingView";
    static constexpr std::string_view MESSAGE_VIEW_NAME = "MessageView";
    static constexpr std::string_view CALL_ENDED_VIEW_NAME = "CallEndedView";
    // The space before the 2 is part of the id, as it is in PREFAB_SELECT_MODE2. Compare the whole
    // text, because its beginning equals another screen's id, SELECT_MODE_VIEW_NAME.
    static constexpr std::string_view SELECT_MODE_VIEW_NAME2 = "SelectModeView 2";
    static constexpr std::string_view SELECT_MODE_VIEW_NAME = "SelectModeView";
    // The text is "BackgroundView" although the constant says BOOM, so search for both when
    // tracing uses.
    static constexpr std::string_view SELECT_BOOM_VIEW_NAME = "BackgroundView";
    static constexpr std::string_view GUN_VIEW_NAME = "GunView";

    // The tagged canvas the screens are created under.
    static constexpr std::string_view TAG_UI = "UI";
    static constexpr std::string_view TAG_NAME_MAIN = "Main";

    // Screen resource paths. "Views/GameView" is the in-call screen, whose view id is "GunView".
    static constexpr std::string_view PREFAB_SELECT_MODE2 = "Views/SelectModeView 2";
    static constexpr std::string_view PREFAB_SELECT_MODE = "Views/SelectModeView";
    static constexpr std::string_view PREFAB_SELECT_GUN = "Views/SelectGunView";
    static constexpr std::string_view PREFAB_IN_COMING = "Views/InComingView";
    static constexpr std::string_view PREFAB_CALL_ENDED = "Views/CallEndedView";
    static constexpr std::string_view PREFAB_GAME_VIEW = "Views/GameView";
    // A different path from PREFAB_GAME_VIEW, although its last part equals GUN_VIEW_NAME. Putting
    // "Views/" before a view id is therefore no way to find a path: "GunView" would lead here, not
    // to the in-call screen's "Views/GameView".
    static constexpr std::string_view PREFAB_GUN_VIEW = "Views/GunView";
    static constexpr std::string_view PREFAB_MESSAGE_VIEW = "Views/MessageView";

    // Localisation term keys.
    static constexpr std::string_view ADS_UNAVAIL_TITLE_TEXT = "key_ads_unavail";
    static constexpr std::string_view ADS_UNAVAIL_MESSAGE_TEXT = "key_try_again";
    static constexpr std::string_view TAP_TO_SHOCK = "key_tap_to_shock";
    static constexpr std::string_view TAP_TO_FIRE = "key_tap_to_fire";

    // Analytics event names; the three ending in '_' are prefixes.
    static constexpr std::string_view EVENT_FIRST_OPEN_GAME = "first_loading_complete";
    static constexpr std::string_view EVENT_INTER_AD_ELIGIBLE = "af_inters_ad_eligible";
    static constexpr std::string_view EVENT_REWARD_AD_ELIGIBLE = "af_rewarded_ad_eligible";
    static constexpr std::string_view EVENT_OPEN_SCENE = "open_scene";
    static constexpr std::string_view EVENT_UNLOCK_GUN = "unlock_gun";
    static constexpr std::string_view EVENT_USE_GUN = "use_gun";
    static constexpr std::string_view EVENT_RELOAD_GUN = "reload_gun";
    static constexpr std::string_view EVENT_RATE_GAME = "rate_game";
    static constexpr std::string_view EVENT_COUNT_CALL = "count_call";
    static constexpr std::string_view EVENT_COUNT_MESSAGE = "count_message";
    // Only the trailing underscore separates this prefix from the complete event name
    // EVENT_COUNT_CALL. Copy it into a std::string and append the rest before sending; a suffix of
    // 7 gives "count_call_7".
    static constexpr std::string_view EVENT_COUNT_CALL_CHARACTER = "count_call_";
    static constexpr std::string_view EVENT_COUNT_CHARACTER_MESSAGE = "count_message_";
    static constexpr std::string_view EVENT_COMPLETED_LEVEL = "completed_level_";

    // Analytics parameter names.
    static constexpr std::string_view PARAM_NAME = "name";
    static constexpr std::string_view PARAM_TYPE = "type";
    static constexpr std::string_view PARAM_STAR = "star";
    // The same text as EVENT_COUNT_CALL, just as PARAM_COUNT_MESS equals EVENT_COUNT_MESSAGE. One
    // names an event and the other a parameter, so a change to one need not carry over to the
    // other.
    static constexpr std::string_view PARAM_COUNT_CALL = "count_call";
    static constexpr std::string_view PARAM_COUNT_MESS = "count_message";
    // A whole name, without the underscore that ends the prefix EVENT_COMPLETED_LEVEL.
    static constexpr std::string_view PARAM_COMPLETED_LEVEL = "completed_level";
    static constexpr std::string_view PARAM_CHARACTER_ID = "charater_id";

    // Remote-configuration keys.
    static constexpr std::string_view SelectMessageToHomeRemoteKey = "selectmessagetohome";
    static constexpr std::string_view SelectVideoToHomeRemoteKey = "selectvideotohome";
    static constexpr std::string_view PressButtonResetRemoteKey = "pressbuttonreset";
    static constexpr std::string_view MessageToSelectMessageRemoteKey = "messagetoselectmessage";
    static constexpr std::string_view CallEndedToSelectVideoRemoteKey = "callendedtoselectvideo";
    // The key text does not follow the constant's name, so search for both. The keys up to this
    // one run their words together, while the two rating keys use underscores.
    static constexpr std::string_view SHOW_INTER_SELECT_CHARACTER_TO_INCOMING = "onclickselectcharacter";
    static constexpr std::string_view RatingPopupRemoteKey = "rating_popup";
    static constexpr std::string_view RatingLocationRemoteKey = "rating_location";

    // Interstitial codes of the call and chat screens.
    static constexpr int32_t INTER_ADS_REQUEST_CODE_1 = 1991;
    static constexpr int32_t INTER_ADS_REQUEST_CODE_2 = 1992;

    // Banner and rectangle-ad keys; RK_BANNER_TYPE_OF_SCREEN is a prefix.
    static constexpr std::string_view RK_MREC_TYPE = "mrec_type";
    static constexpr std::string_view RK_BANNER_TYPE_OF_SCREEN = "banner_type_of_screen_";

    // Screen codes for ad placement, and the banner kind of the standard banner.
    static constexpr int32_t INCOMMING_VIEW_ID = 1;
    static constexpr int32_t CALLING_VIEW_ID = 2;
    static constexpr int32_t ENDCALL_VIEW_ID = 3;
    static constexpr int32_t MESSAGE_VIEW_ID = 4;
    // Lies outside the run 1 to 4, which leaves 5 and up free for further screens.
    static constexpr int32_t OTHER_VIEW_ID = 999;
    // Not a screen code but a value of a separate set; both are int32_t, so swapped arguments
    // still compile.
    static constexpr int32_t BANNER_TYPE = 0;

    // Remote-configuration keys.
    static constexpr std::string_view RK_SHOW_OPEN_ADS = "show_open_ads";
    static constexpr std::string_view RK_SHOW_OPEN_ADS_FIRST_OPEN = "show_open_ads_first_open";
    static constexpr std::string_view RK_RESUME_ADS = "resume_ads";
    static constexpr std::string_view RK_CALLER_NOTIFICATION_TYPE = "caller_notification_type";
    static constexpr std::string_view RK_AVATAR_TYPE = "avatar_type";
    static constexpr std::string_view RK_INTER_DECLINE_FULLSCREEN_INCOMING_CALL
        = "show_inter_decline_fullscreen_incoming_call";
    static constexpr std::string_view RK_INTER_AFTER_REJECT_CALL_NOTIFICATION
        = "show_inter_after_reject_call_notification";
};

} // namespace prankcall

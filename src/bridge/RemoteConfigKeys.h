/*
 * Holds a compile-time table that pairs each remote-configuration key with a value kind and a stub
 * answer, and a lookup over it. The small builder functions make the entries, the named constants
 * supply most of their keys, and Find scans the table for a match on both key and kind. An empty
 * result is the caller's cue to use the UNKNOWN_ answer of the kind it asked for. Nothing here
 * changes at run time, so there is no set-up and no order of calls to keep.
 */
#pragma once

#include "src/core/GameConstants.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace prankcall {

// Selects which of the three answer fields of an entry counts. Bool comes first and so has the
// value zero, which is also the kind a zero-initialised entry gets.
enum class RemoteConfigKind { Bool, Int, String };

// One remote-configuration key the app reads, with the answer the desktop
// stub gives for it. Only the field of the key's kind is meaningful.
struct RemoteConfigKey {
    // A view, not a copy: the characters must outlive the entry. For the table they do, since a
    // constexpr view can only point at static storage, so an entry copied out of it stays valid.
    std::string_view key;
    RemoteConfigKind kind;
    // The fields of the other kinds keep neutral values, so check the kind before reading: an Int
    // entry that answers 2 still has false here.
    bool boolDefault = false;
    int32_t intDefault = 0;
    std::string_view stringDefault;
};

namespace remote_config_detail {

// These builders fill the struct by position, so reordering its fields means changing all three.
// They stand outside the class because a constexpr member function cannot be called in the
// initialiser of a static member while its own class is still incomplete.
constexpr RemoteConfigKey Bool(std::string_view key, bool answer)
{
    return { key, RemoteConfigKind::Bool, answer, 0, {} };
}
constexpr RemoteConfigKey Int(std::string_view key, int32_t answer)
{
    return { key, RemoteConfigKind::Int, false, answer, {} };
}
// Stores the answer as one unsplit text, so a list such as "1,3,4" is left for the reader of the
// key to take apart.
constexpr RemoteConfigKey Text(std::string_view key, std::string_view answer)
{
    return { key, RemoteConfigKind::String, false, 0, answer };
}

} // namespace remote_config_detail

// Every remote-configuration key the app reads. A key is asked for under one
// kind only; asked under another kind it is an unknown key of that kind.
class RemoteConfigKeys {
public:
    // The class is only a scope for constants and a static lookup; no object of it can be made.
    RemoteConfigKeys() = delete;

    // The keys by name, for the code that reads them: a misspelt name does
    // not build, where a misspelt text would read the stub's answer for an
    // unknown key.
    static constexpr std::string_view AVATAR_TYPE = GameConstants::RK_AVATAR_TYPE;
    static constexpr std::string_view CALL_ENDED_TO_SELECT_VIDEO = GameConstants::CallEndedToSelectVideoRemoteKey;
    static constexpr std::string_view CHRISTMAS_SHOW_UI = "christmas_show_ui";
    static constexpr std::string_view INTER_NOTIFICATION_TO_CALL = "inter_notification_to_call";
    static constexpr std::string_view INTER_NOTIFICATION_TO_CHAT = "inter_notification_to_chat";
    static constexpr std::string_view MESSAGE_TO_SELECT_MESSAGE = GameConstants::MessageToSelectMessageRemoteKey;
    static constexpr std::string_view SHOW_INTER_SELECT_CHARACTER_TO_INCOMING
        = GameConstants::SHOW_INTER_SELECT_CHARACTER_TO_INCOMING;
    static constexpr std::string_view PRESS_BUTTON_RESET = GameConstants::PressButtonResetRemoteKey;
    static constexpr std::string_view RATING_POPUP = GameConstants::RatingPopupRemoteKey;
    static constexpr std::string_view SELECT_MESSAGE_TO_HOME = GameConstants::SelectMessageToHomeRemoteKey;
    static constexpr std::string_view SHOW_COLLAP_AD = "show_collap_ad";
    static constexpr std::string_view INTER_DECLINE_FULLSCREEN_INCOMING_CALL
        = GameConstants::RK_INTER_DECLINE_FULLSCREEN_INCOMING_CALL;
    static constexpr std::string_view SHOW_MREC_ENDCALL = "show_mrec_endcall";
    // The spelling and letter case of these texts are part of the key, because the lookup compares
    // them exactly.
    static constexpr std::string_view SHOW_MREC_INCOMMING = "show_mrec_incomming";
    static constexpr std::string_view SHOW_OPEN_ADS = GameConstants::RK_SHOW_OPEN_ADS;
    static constexpr std::string_view SHOW_OPEN_ADS_FIRST_OPEN = GameConstants::RK_SHOW_OPEN_ADS_FIRST_OPEN;
    static constexpr std::string_view MESSAGE_SCREEN_MREC_TYPE = "Message_Screen_MREC_type";
    static constexpr std::string_view CALLER_NOTIFICATION_TYPE = GameConstants::RK_CALLER_NOTIFICATION_TYPE;
    static constexpr std::string_view MREC_TYPE = GameConstants::RK_MREC_TYPE;
    static constexpr std::string_view RATING_LOCATION = GameConstants::RatingLocationRemoteKey;
    static constexpr std::string_view INTER_AFTER_REJECT_CALL_NOTIFICATION
        = GameConstants::RK_INTER_AFTER_REJECT_CALL_NOTIFICATION;
    static constexpr std::string_view TIME_RELOAD_COLLAP_AD = "time_reload_collap_ad";
    static constexpr std::string_view TIMER_CLOSE_CALLER_NOTIFICATION = "timer_close_caller_notification";
    static constexpr std::string_view TIMER_CLOSE_MESSENGER_NOTIFICATION = "timer_close_messenger_notification";
    static constexpr std::string_view TIMER_RECOME_CALLER_NOTIFICATION = "timer_recome_caller_notification";
    static constexpr std::string_view TIMER_RECOME_MESSENGER_NOTIFICATION = "timer_recome_messenger_notification";
    static constexpr std::string_view ENABLE_REWARDED_LIST = "enable_rewarded_list";
    static constexpr std::string_view HIDE_CONTENT_LIST_CALL = "hide_content_list_call";
    static constexpr std::string_view HIDE_CONTENT_LIST_MESSAGE = "hide_content_list_message";
    static constexpr std::string_view LIST_CALLER_ID_NOTIFICATION = "list_caller_id_notification";

    // The desktop stub's answers for keys it does not know.
    static constexpr bool UNKNOWN_BOOL = true;
    // Differs from some listed answers, so an entry matters even for a plain value:
    // TIMER_RECOME_MESSENGER_NOTIFICATION is listed with 0, but would get 1 as an unknown key.
    static constexpr int32_t UNKNOWN_INT = 1;
    static constexpr std::string_view UNKNOWN_STRING = "";

    // The size is written by hand: 16 Bool, 14 Int and 4 String entries make 34. One entry more
    // than the size does not build, while one fewer builds and leaves a zero-initialised Bool
    // entry with an empty key at the end. Change the number together with the list. The four
    // banner keys have no constant above and are reached by their text.
    static constexpr std::array<RemoteConfigKey, 34> ALL = {
        remote_config_detail::Bool(AVATAR_TYPE, false),
        remote_config_detail::Bool(CALL_ENDED_TO_SELECT_VIDEO, true),
        remote_config_detail::Bool(CHRISTMAS_SHOW_UI, true),
        remote_config_detail::Bool(INTER_NOTIFICATION_TO_CALL, true),
        remote_config_detail::Bool(INTER_NOTIFICATION_TO_CHAT, true),
        remote_config_detail::Bool(MESSAGE_TO_SELECT_MESSAGE, true),
        remote_config_detail::Bool(SHOW_INTER_SELECT_CHARACTER_TO_INCOMING, true),
        remote_config_detail::Bool(PRESS_BUTTON_RESET, true),
        remote_config_detail::Bool(RATING_POPUP, true),
        remote_config_detail::Bool(SELECT_MESSAGE_TO_HOME, true),
        remote_config_detail::Bool(SHOW_COLLAP_AD, true),
        remote_config_detail::Bool(INTER_DECLINE_FULLSCREEN_INCOMING_CALL, true),
        remote_config_detail::Bool(SHOW_MREC_ENDCALL, true),
        remote_config_detail::Bool(SHOW_MREC_INCOMMING, true),
        remote_config_detail::Bool(SHOW_OPEN_ADS, true),
        remote_config_detail::Bool(SHOW_OPEN_ADS_FIRST_OPEN, true),

        remote_config_detail::Int(MESSAGE_SCREEN_MREC_TYPE, 1),
        remote_config_detail::Int("banner_type_of_screen_1", 1),
        remote_config_detail::Int("banner_type_of_screen_2", 1),
        remote_config_detail::Int("banner_type_of_screen_3", 1),
        remote_config_detail::Int("banner_type_of_screen_4", 1),
        remote_config_detail::Int(CALLER_NOTIFICATION_TYPE, 1),
        remote_config_detail::Int(MREC_TYPE, 2),
        remote_config_detail::Int(RATING_LOCATION, 2),
        remote_config_detail::Int(INTER_AFTER_REJECT_CALL_NOTIFICATION, 1),
        remote_config_detail::Int(TIME_RELOAD_COLLAP_AD, 1),
        remote_config_detail::Int(TIMER_CLOSE_CALLER_NOTIFICATION, 3),
        remote_config_detail::Int(TIMER_CLOSE_MESSENGER_NOTIFICATION, 5),
        remote_config_detail::Int(TIMER_RECOME_CALLER_NOTIFICATION, 5),
        remote_config_detail::Int(TIMER_RECOME_MESSENGER_NOTIFICATION, 0),

        remote_config_detail::Text(ENABLE_REWARDED_LIST, ""),
        remote_config_detail::Text(HIDE_CONTENT_LIST_CALL, ""),
        remote_config_detail::Text(HIDE_CONTENT_LIST_MESSAGE, ""),
        remote_config_detail::Text(LIST_CALLER_ID_NOTIFICATION, "1,3,4,9,15,19,23"),
    };

    // The entry of `key` read as `kind` (exact, case-sensitive), if the app reads it so.
    static constexpr std::optional<RemoteConfigKey> Find(std::string_view key, RemoteConfigKind kind)
    {
        // A linear scan that returns the first match, so a second entry with the same key and kind
        // would never be reached.
        for (const auto& entry : ALL) {
            // Both must match: MREC_TYPE asked for as Int finds the entry with 2, but asked for as
            // Bool it passes every entry and ends in nullopt.
            if (entry.kind == kind && entry.key == key) {
                return entry;
            }
        }
        // Kept apart from a found entry whose answer is false, 0 or empty, so callers must test
        // the optional itself and not the value in it.
        return std::nullopt;
    }
};

} // namespace prankcall

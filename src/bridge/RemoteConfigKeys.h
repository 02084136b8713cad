#pragma once

#include "src/core/GameConstants.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace prankcall {

enum class RemoteConfigKind { Bool, Int, String };

// One remote-configuration key the app reads, with the answer the desktop
// stub gives for it. Only the field of the key's kind is meaningful.
struct RemoteConfigKey {
    std::string_view key;
    RemoteConfigKind kind;
    bool boolDefault = false;
    int32_t intDefault = 0;
    std::string_view stringDefault;
};

namespace remote_config_detail {

constexpr RemoteConfigKey Bool(std::string_view key, bool answer)
{
    return { key, RemoteConfigKind::Bool, answer, 0, {} };
}
constexpr RemoteConfigKey Int(std::string_view key, int32_t answer)
{
    return { key, RemoteConfigKind::Int, false, answer, {} };
}
constexpr RemoteConfigKey Text(std::string_view key, std::string_view answer)
{
    return { key, RemoteConfigKind::String, false, 0, answer };
}

} // namespace remote_config_detail

// Every remote-configuration key the app reads. A key is asked for under one
// kind only; asked under another kind it is an unknown key of that kind.
class RemoteConfigKeys {
public:
    RemoteConfigKeys() = delete;

    // The desktop stub's answers for keys it does not know.
    static constexpr bool UNKNOWN_BOOL = true;
    static constexpr int32_t UNKNOWN_INT = 1;
    static constexpr std::string_view UNKNOWN_STRING = "";

    static constexpr std::array<RemoteConfigKey, 34> ALL = {
        remote_config_detail::Bool("avatar_type", false),
        remote_config_detail::Bool(GameConstants::CallEndedToSelectVideoRemoteKey, true),
        remote_config_detail::Bool("christmas_show_ui", true),
        remote_config_detail::Bool("inter_notification_to_call", true),
        remote_config_detail::Bool("inter_notification_to_chat", true),
        remote_config_detail::Bool(GameConstants::MessageToSelectMessageRemoteKey, true),
        remote_config_detail::Bool(GameConstants::SHOW_INTER_SELECT_CHARACTER_TO_INCOMING, true),
        remote_config_detail::Bool(GameConstants::PressButtonResetRemoteKey, true),
        remote_config_detail::Bool(GameConstants::RatingPopupRemoteKey, true),
        remote_config_detail::Bool(GameConstants::SelectMessageToHomeRemoteKey, true),
        remote_config_detail::Bool("show_collap_ad", true),
        remote_config_detail::Bool(GameConstants::RK_INTER_DECLINE_FULLSCREEN_INCOMING_CALL, true),
        remote_config_detail::Bool("show_mrec_endcall", true),
        remote_config_detail::Bool("show_mrec_incomming", true),
        remote_config_detail::Bool(GameConstants::RK_SHOW_OPEN_ADS, true),
        remote_config_detail::Bool(GameConstants::RK_SHOW_OPEN_ADS_FIRST_OPEN, true),

        remote_config_detail::Int("Message_Screen_MREC_type", 1),
        remote_config_detail::Int("banner_type_of_screen_1", 1),
        remote_config_detail::Int("banner_type_of_screen_2", 1),
        remote_config_detail::Int("banner_type_of_screen_3", 1),
        remote_config_detail::Int("banner_type_of_screen_4", 1),
        remote_config_detail::Int(GameConstants::RK_CALLER_NOTIFICATION_TYPE, 1),
        remote_config_detail::Int(GameConstants::RK_MREC_TYPE, 2),
        remote_config_detail::Int(GameConstants::RatingLocationRemoteKey, 2),
        remote_config_detail::Int(GameConstants::RK_INTER_AFTER_REJECT_CALL_NOTIFICATION, 1),
        remote_config_detail::Int("time_reload_collap_ad", 1),
        remote_config_detail::Int("timer_close_caller_notification", 3),
        remote_config_detail::Int("timer_close_messenger_notification", 5),
        remote_config_detail::Int("timer_recome_caller_notification", 5),
        remote_config_detail::Int("timer_recome_messenger_notification", 0),

        remote_config_detail::Text("enable_rewarded_list", ""),
        remote_config_detail::Text("hide_content_list_call", ""),
        remote_config_detail::Text("hide_content_list_message", ""),
        remote_config_detail::Text("list_caller_id_notification", "1,3,4,9,15,19,23"),
    };

    // The entry of `key` read as `kind` (exact, case-sensitive), if the app reads it so.
    static constexpr std::optional<RemoteConfigKey> Find(std::string_view key, RemoteConfigKind kind)
    {
        for (const auto& entry : ALL) {
            if (entry.kind == kind && entry.key == key) {
                return entry;
            }
        }
        return std::nullopt;
    }
};

} // namespace prankcall

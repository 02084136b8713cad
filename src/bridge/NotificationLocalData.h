#pragma once

#include "src/bridge/NotificationData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace prankcall {

// The notification scheduler's saved state. Times are local wall-clock ticks.
struct NotificationLocalData {
    std::int64_t firstTimePlay = 0;
    // The day notifications by day number (1, 3, 5, 7).
    std::map<int, NotificationData> notificationIds;
    // In the order they were scheduled.
    std::vector<NotificationData> dailyNotifications;
    // Equals firstTimePlay only during the launch that created the record.
    std::int64_t lastTimePlay = 0;
    int notificationIndex = 0;

    bool operator==(const NotificationLocalData&) const = default;
};

template<NotificationJson Json> void to_json(Json& json, const NotificationLocalData& data)
{
    json = Json::object();
    json["firstTimePlay"] = data.firstTimePlay;
    json["notificationIds"] = data.notificationIds;
    json["dailyNotifications"] = data.dailyNotifications;
    json["lastTimePlay"] = data.lastTimePlay;
    json["notificationIndex"] = data.notificationIndex;
}

// Every field is required: a file that lacks one is unreadable.
template<NotificationJson Json> void from_json(const Json& json, NotificationLocalData& data)
{
    using notification_json::ReadInteger;
    data.firstTimePlay = notification_json::ReadTicks(json, "firstTimePlay");
    // The map is a list of [day, notification] pairs.
    const Json& days = json.at("notificationIds");
    if (!days.is_array()) {
        throw std::runtime_error(std::string("notificationIds: expected an array, found ") + days.type_name());
    }
    data.notificationIds.clear();
    for (const Json& pair : days) {
        if (!pair.is_array() || pair.size() != 2) {
            throw std::runtime_error("notificationIds: an entry is not a [day, notification] pair");
        }
        data.notificationIds.emplace(notification_json::ToInteger<int>(pair[0], "notificationIds day"),
            pair[1].template get<NotificationData>());
    }
    json.at("dailyNotifications").get_to(data.dailyNotifications);
    data.lastTimePlay = notification_json::ReadTicks(json, "lastTimePlay");
    data.notificationIndex = ReadInteger<int>(json, "notificationIndex");
}

} // namespace prankcall

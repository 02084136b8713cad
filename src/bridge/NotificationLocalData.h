#pragma once

#include "src/bridge/NotificationData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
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

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(
    NotificationLocalData, firstTimePlay, notificationIds, dailyNotifications, lastTimePlay, notificationIndex)

} // namespace prankcall

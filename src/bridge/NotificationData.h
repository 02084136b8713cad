#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

namespace prankcall {

// One scheduled local notification: the id the device gave it and its fire
// time in local wall-clock ticks.
struct NotificationData {
    int id = 0;
    std::int64_t fireTimeInTicks = 0;

    bool operator==(const NotificationData&) const = default;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(NotificationData, id, fireTimeInTicks)

} // namespace prankcall

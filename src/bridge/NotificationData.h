#pragma once

#include "host/notifications/LocalTime.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace prankcall {

// The JSON value types "notification.dat" is read from and written to: the
// save-file library writes ordered_json, so the file lists the fields in the
// records' declared order.
template<class Json>
concept NotificationJson = std::same_as<Json, nlohmann::json> || std::same_as<Json, nlohmann::ordered_json>;

namespace notification_json {

// `value` as an integer of type Int; `what` names it in the error. Only a
// JSON integer in Int's range is one: converting a fraction, or a number out
// of range, would give no value or an undefined one.
template<std::signed_integral Int, NotificationJson Json> Int ToInteger(const Json& value, const std::string& what)
{
    if (value.is_number_unsigned()) {
        if (value.template get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
            return static_cast<Int>(value.template get<std::uint64_t>());
        }
    } else if (value.is_number_integer()) {
        const auto number = value.template get<std::int64_t>();
        if (number >= std::numeric_limits<Int>::min() && number <= std::numeric_limits<Int>::max()) {
            return static_cast<Int>(number);
        }
    } else {
        throw std::runtime_error(what + ": expected an integer, found " + value.type_name());
    }
    throw std::runtime_error(what + ": integer " + value.dump() + " is out of range");
}

template<std::signed_integral Int, NotificationJson Json> Int ReadInteger(const Json& object, const char* name)
{
    return ToInteger<Int>(object.at(name), name);
}

// A stored time: ticks within the years 1 to 9999, all that the device's
// clock and calendar hold. A time outside them makes the record unreadable.
template<NotificationJson Json> std::int64_t ReadTicks(const Json& object, const char* name)
{
    const auto ticks = ReadInteger<std::int64_t>(object, name);
    try {
        static_cast<void>(host::FromTicks(ticks));
    } catch (const std::invalid_argument& error) {
        throw std::runtime_error(std::string(name) + ": " + error.what());
    }
    return ticks;
}

} // namespace notification_json

// One scheduled local notification: the id the device gave it and its fire
// time in local wall-clock ticks.
struct NotificationData {
    int id = 0;
    std::int64_t fireTimeInTicks = 0;

    bool operator==(const NotificationData&) const = default;
};

template<NotificationJson Json> void to_json(Json& json, const NotificationData& data)
{
    json = Json::object();
    json["id"] = data.id;
    json["fireTimeInTicks"] = data.fireTimeInTicks;
}

template<NotificationJson Json> void from_json(const Json& json, NotificationData& data)
{
    data.id = notification_json::ReadInteger<int>(json, "id");
    data.fireTimeInTicks = notification_json::ReadTicks(json, "fireTimeInTicks");
}

} // namespace prankcall

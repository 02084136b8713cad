#include "host/notifications/TimeZone.h"

#include <date/tz.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace host {

namespace {

// The zone of that name in the system's tz database, or null. The library
// reads the database once and is safe to use from any thread; it never
// touches the process environment.
const date::time_zone* FindZone(std::string_view name)
{
    try {
        return date::locate_zone(name);
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

// The device's own zone: the one TZ names, as the C library would take it,
// else the system's configured zone, else UTC.
const date::time_zone& DeviceZone()
{
    if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
        std::string_view name(tz);
        if (name.front() == ':') {
            name.remove_prefix(1);
        }
        if (const date::time_zone* zone = FindZone(name); zone != nullptr) {
            return *zone;
        }
    }
    try {
        return *date::current_zone();
    } catch (const std::runtime_error&) {
        return *date::locate_zone("UTC");
    }
}

} // namespace

TimeZone::TimeZone()
    : _zone(&DeviceZone())
{
}

TimeZone::TimeZone(std::string name)
    : _name(std::move(name))
    , _zone(_name.empty() ? &DeviceZone() : FindZone(_name))
{
    if (_zone == nullptr) {
        throw std::invalid_argument("Unknown time zone \"" + _name + "\": not in the system's tz database");
    }
}

std::chrono::seconds TimeZone::OffsetAt(Instant instant) const
{
    const auto seconds = std::chrono::floor<std::chrono::seconds>(instant);
    const date::sys_seconds at { seconds.time_since_epoch() };
    return _zone->get_info(at).offset;
}

LocalTime TimeZone::ToLocal(Instant instant) const
{
    return LocalTime { instant.time_since_epoch() + OffsetAt(instant) };
}

Instant TimeZone::ToInstant(LocalTime time) const
{
    // The offsets a day before and a day after bound the ones that can apply,
    // assuming no zone changes its offset twice within two days.
    const Instant asIfUtc { time.time_since_epoch() };
    const std::chrono::seconds before = OffsetAt(asIfUtc - std::chrono::days { 1 });
    const std::chrono::seconds after = OffsetAt(asIfUtc + std::chrono::days { 1 });
    std::optional<Instant> earliest;
    for (const std::chrono::seconds offset : { before, after }) {
        const Instant candidate = asIfUtc - offset;
        if (OffsetAt(candidate) == offset && (!earliest || candidate < *earliest)) {
            earliest = candidate;
        }
    }
    return earliest ? *earliest : asIfUtc - before;
}

} // namespace host

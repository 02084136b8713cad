#pragma once

#include "host/notifications/LocalTime.h"

#include <chrono>
#include <string>

namespace host {

// A time zone of the system's tz database, by its IANA name ("Europe/Berlin"),
// or the device's own zone: the one TZ names, else the system's.
//
// Conversions read the tz database through the date library, never the
// process environment's zone of the C library, so they are safe beside
// threads that use the C library's time functions.
class TimeZone {
public:
    // The device's own zone.
    TimeZone() = default;
    // Throws std::invalid_argument when the tz database has no zone of that
    // name; an empty name is the device's own zone.
    explicit TimeZone(std::string name);

    // Empty for the device's own zone.
    const std::string& Name() const { return _name; }

    // Local wall-clock time minus absolute time at that instant.
    std::chrono::seconds OffsetAt(Instant instant) const;

    LocalTime ToLocal(Instant instant) const;

    // A wall-clock time that occurs twice (clocks set back) gives the earlier
    // instant. One that never occurs (clocks set forward) is read with the
    // offset in force before the change, so it lands as far after the change
    // as it lies after the start of the skipped hour.
    Instant ToInstant(LocalTime time) const;

    bool operator==(const TimeZone&) const = default;

private:
    std::string _name;
};

} // namespace host

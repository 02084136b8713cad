#pragma once

#include "host/notifications/LocalTime.h"

#include <chrono>
#include <memory>
#include <string>

namespace host {

class ZoneFile;

// A time zone of the system's tz database, by its IANA name ("Europe/Berlin"),
// or the device's own zone: the one TZ names, else the system's.
//
// Conversions read the zone's own file of the tz database, never the process
// environment's zone of the C library, so they are safe beside threads that
// use the C library's time functions.
//
// The zone is looked up once, when it is made: the device's own zone is the
// one in force then, and a change of TZ or of the system's zone afterwards
// reaches only the zones made after it. Looking the device's zone up costs
// file system calls, which a conversion on every frame would repeat.
class TimeZone {
public:
    // The device's own zone.
    TimeZone();
    // Throws std::invalid_argument when the tz database has no zone of that
    // name, or the name is not one a zone can have ("../x", "/etc/x"); an
    // empty name is the device's own zone.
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

    // Zones of one name are one zone; two of the device's own zone are equal
    // even when the device changed its zone between them.
    bool operator==(const TimeZone& other) const { return _name == other._name; }

private:
    std::string _name;
    // Shared by the copies; it never changes.
    std::shared_ptr<const ZoneFile> _zone;
};

} // namespace host

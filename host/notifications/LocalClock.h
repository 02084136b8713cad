#pragma once

#include "host/notifications/LocalTime.h"
#include "host/notifications/TimeZone.h"

#include <string_view>

namespace host {

// The device's clock and time zone. It runs on real time in the device's own
// zone until a test or the runner fixes it; a fixed clock stands still until
// it is set or advanced again. The clock keeps absolute time, so a change of
// zone moves the local reading and advancing across a daylight-saving change
// moves it by the change too. Main thread only: its state has no lock.
class LocalClock {
public:
    // The local wall-clock time now.
    static LocalTime Now();
    static Instant NowInstant();

    static TimeZone Zone();
    // Throws std::invalid_argument for a name the tz database lacks and keeps
    // the zone; an empty name restores the device's own zone.
    static void SetTimeZone(std::string_view name);

    // The clock reads only the years 1 to 9999 (what saved times hold): a
    // setting or a move past them throws std::out_of_range and keeps the clock.
    //
    // Fixes the clock at this wall-clock time of the current zone, read as
    // TimeZone::ToInstant reads it.
    static void SetLocalTime(LocalTime time);
    static void SetInstant(Instant instant);
    // Moves the clock by `by` (back when negative). A clock on real time is
    // fixed at the real time plus `by`.
    static void Advance(Ticks by);
    // Moves a fixed clock by `by`, as Advance does; a clock on real time is
    // left to run. What follows the app's time calls it every frame.
    static void AdvanceIfFixed(Ticks by);
    static void UseRealTime();
    static bool IsFixed();
};

} // namespace host

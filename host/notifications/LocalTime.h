#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace host {

// The device clock's resolution: 100 nanoseconds.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// A point in absolute time, the same in every time zone.
using Instant = std::chrono::sys_time<Ticks>;

// A reading of a wall clock (date and time of day), tied to no time zone.
using LocalTime = std::chrono::local_time<Ticks>;

// Throws std::invalid_argument for a date or a time of day that the calendar
// does not have (30 February, 24:00).
LocalTime MakeLocalTime(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0);

// The wall-clock time as a count of ticks since 0001-01-01 00:00, the form
// saved records keep times in.
std::int64_t ToTicks(LocalTime time);
// Throws std::invalid_argument outside the years 1 to 9999.
LocalTime FromTicks(std::int64_t ticks);

// "2026-03-10 15:00:00", with seven digits of fraction when there is one.
std::string FormatLocalTime(LocalTime time);

} // namespace host

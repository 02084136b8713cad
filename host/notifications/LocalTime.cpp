/*
 * Converts wall-clock times to and from calendar fields, tick counts and text, with no time zone
 * involved. MakeLocalTime and FromTicks throw on input they cannot accept, while ToTicks counts
 * from year 1 without a range check. ToTicks and FromTicks share that zero point, so they undo
 * each other within the accepted years.
 */
#include "host/notifications/LocalTime.h"

#include <cstdio>
#include <stdexcept>

namespace host {

namespace {

using std::chrono::days;

constexpr std::chrono::local_days kFirstDay { std::chrono::year { 1 } / std::chrono::January / 1 };
// Exclusive end, so the last tick of 9999-12-31 is still accepted.
constexpr std::chrono::local_days kEndDay { std::chrono::year { 10000 } / std::chrono::January / 1 };

} // namespace

LocalTime MakeLocalTime(int year, unsigned month, unsigned day, int hour, int minute, int second)
{
    const std::chrono::year_month_day date { std::chrono::year { year }, std::chrono::month { month },
        std::chrono::day { day } };
    // Must precede the conversion to local_days, which would silently roll 2023-02-29 over to 1
    // March.
    if (!date.ok()) {
        throw std::invalid_argument(
            "No such date: " + std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day));
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw std::invalid_argument("No such time of day: " + std::to_string(hour) + ":" + std::to_string(minute) + ":"
            + std::to_string(second));
    }
    const std::chrono::seconds timeOfDay
        = std::chrono::hours { hour } + std::chrono::minutes { minute } + std::chrono::seconds { second };
    return LocalTime { std::chrono::local_days { date } } + timeOfDay;
}

std::int64_t ToTicks(LocalTime time)
{
    // One day after the start, 0001-01-02 00:00, gives 864000000000; earlier times than year 1
    // give negative counts.
    return (time - LocalTime { kFirstDay }).count();
}

LocalTime FromTicks(std::int64_t ticks)
{
    const Ticks span = LocalTime { kEndDay } - LocalTime { kFirstDay };
    if (ticks < 0 || ticks >= span.count()) {
        throw std::invalid_argument("Ticks " + std::to_string(ticks) + " lie outside the years 1 to 9999");
    }
    return LocalTime { kFirstDay } + Ticks { ticks };
}

std::string FormatLocalTime(LocalTime time)
{
    // Floor rounds towards the past, so times before 1970 keep a non-negative time of day:
    // 1969-12-31 23:00 is -1 hour, which floors to day -1 and leaves 23 hours.
    const auto day = std::chrono::floor<days>(time);
    const std::chrono::year_month_day date { day };
    const std::chrono::hh_mm_ss clock { time - day };
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
        static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()));
    std::string result = text;
    // Subseconds count in ticks, hence seven padded digits: half a second is 5000000 ticks and
    // prints ".5000000".
    if (clock.subseconds().count() != 0) {
        std::snprintf(text, sizeof text, ".%07lld", static_cast<long long>(clock.subseconds().count()));
        result += text;
    }
    return result;
}

} // namespace host

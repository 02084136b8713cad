#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace host {

// The UT offsets of one zone, read from a compiled zone file of the system's
// tz database (TZif, version 2 or later): its transitions, and the rule its
// footer gives for the instants after the last one.
class ZoneFile {
public:
    // Empty when the file cannot be read or is not a zone file this reader
    // understands (version 1 only, leap-second records, damaged).
    static std::optional<ZoneFile> Read(const std::filesystem::path& path);
    static std::optional<ZoneFile> Parse(std::string_view bytes);

    // Universal time, all the time.
    static ZoneFile Utc();

    // Local wall-clock time minus universal time at that instant.
    std::chrono::seconds OffsetAt(std::chrono::sys_seconds instant) const;

    // The footer's rule: a standard offset, and a daylight-saving one with the
    // two moments of each year it starts and ends.
    struct Rule {
        // When in the year a change happens: a month's n-th weekday (week 5 is
        // the last), or a day of the year counted from 0, with or without
        // 29 February.
        struct Moment {
            enum class Kind : std::uint8_t { MonthWeekDay, JulianSkippingLeapDay, DayOfYear };
            Kind kind = Kind::MonthWeekDay;
            unsigned month = 0;
            unsigned week = 0;
            unsigned weekday = 0;
            unsigned day = 0;
            // Local time of day, which may be negative or past 24 hours.
            std::chrono::seconds time { 2 * 3600 };
        };
        std::chrono::seconds standard { 0 };
        std::optional<std::chrono::seconds> daylight;
        Moment start;
        Moment end;
    };

private:
    ZoneFile() = default;

    // Empty when the text is not a rule of the POSIX TZ form.
    static std::optional<Rule> ParseRule(std::string_view text);

    std::vector<std::int64_t> _transitions;
    // The offset from each transition on.
    std::vector<std::int32_t> _offsets;
    // Before the first transition.
    std::int32_t _initial = 0;
    std::optional<Rule> _rule;
};

} // namespace host

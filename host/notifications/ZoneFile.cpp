/*
 * Turns a compiled zone file into a sorted table of offset changes plus an optional yearly rule,
 * and looks up the offset in force at an instant. Read loads the bytes and Parse walks them front
 * to back with one Reader: header, narrow block, second header, wide block, footer. RuleParser
 * turns the footer into a Rule. OffsetAt searches the table and, past its last entry, hands over
 * to RuleOffsetAt, which places the rule's two moments in the year with DayOf. Input that fails a
 * check gives an empty optional instead of a partial zone.
 */
#include "host/notifications/ZoneFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace host {

namespace {

using Rule = ZoneFile::Rule;
using Moment = Rule::Moment;

// 4 bytes of magic, 1 of version, 15 reserved, then six 4-byte counts.
constexpr std::size_t kHeaderSize = 44;
// Zone files are a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxFileSize = 1U << 20U;

// Reads big-endian fields from a byte range, failing once past its end.
class Reader {
public:
    explicit Reader(std::string_view bytes)
        : _bytes(bytes)
    {
    }

    bool Skip(std::size_t count)
    {
        // _at never passes the end, so the subtraction cannot wrap; adding count to _at instead
        // could overflow for a huge count.
        if (count > _bytes.size() - _at) {
            return false;
        }
        _at += count;
        return true;
    }

    std::optional<std::uint64_t> Unsigned(std::size_t width)
    {
        if (width > _bytes.size() - _at) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            value = (value << 8U) | static_cast<unsigned char>(_bytes[_at + i]);
        }
        _at += width;
        return value;
    }

    std::string_view Rest() const { return _bytes.substr(_at); }

private:
    std::string_view _bytes;
    std::size_t _at = 0;
};

// The six counts in the order the header stores them, which ReadHeader relies on. Each is read
// from 32 bits but held in 64, so the products in BlockSize cannot overflow.
struct Counts {
    std::uint64_t isUt = 0;
    std::uint64_t isStd = 0;
    std::uint64_t leap = 0;
    std::uint64_t time = 0;
    std::uint64_t type = 0;
    std::uint64_t chars = 0;
};

// The header's version byte, or empty for a header that is not one.
std::optional<char> ReadHeader(Reader& reader, Counts& counts)
{
    const std::string_view rest = reader.Rest();
    if (rest.size() < kHeaderSize || rest.substr(0, 4) != "TZif") {
        return std::nullopt;
    }
    const char version = rest[4];
    // Passes the magic, version and reserved bytes. The size check above covers the whole header,
    // so neither this skip nor the reads below can fail.
    reader.Skip(20);
    for (std::uint64_t* count :
        { &counts.isUt, &counts.isStd, &counts.leap, &counts.time, &counts.type, &counts.chars }) {
        *count = *reader.Unsigned(4);
    }
    return version;
}

// The size of a data block with those counts, in bytes, for transition times
// of that width.
std::uint64_t BlockSize(const Counts& counts, std::uint64_t timeWidth)
{
    // A transition takes its time plus a one-byte type index, and a type takes 6 bytes. With
    // 8-byte times, 2 transitions, 3 types and 12 name characters make 2 * 9 + 18 + 12 = 48 bytes.
    return counts.time * (timeWidth + 1) + counts.type * 6 + counts.chars + counts.leap * (timeWidth + 4) + counts.isStd
        + counts.isUt;
}

// Parses the text from the front of the view, consuming what it reads.
class RuleParser {
public:
    explicit RuleParser(std::string_view text)
        : _text(text)
    {
    }

    // "CET-1CEST,M3.5.0,M10.5.0/3" gives standard 3600 s, daylight 7200 s, a start at the default
    // 02:00 and an end at 03:00. Text left over after the second moment makes the whole rule
    // invalid.
    std::optional<Rule> Parse()
    {
        Rule rule;
        const std::optional<std::chrono::seconds> standard = NameAndOffset();
        if (!standard) {
            return std::nullopt;
        }
        rule.standard = *standard;
        if (_text.empty()) {
            return rule;
        }
        if (!Name()) {
            return std::nullopt;
        }
        // Daylight time is one hour ahead of standard unless the text gives its own offset before
        // the comma.
        rule.daylight = rule.standard + std::chrono::hours { 1 };
        if (!_text.empty() && _text.front() != ',') {
            const std::optional<std::chrono::seconds> daylight = Offset();
            if (!daylight) {
                return std::nullopt;
            }
            rule.daylight = *daylight;
        }
        // Without dates the C library's default rule would apply; zone files
        // always give them.
        if (!Take(',') || !ReadMoment(rule.start) || !Take(',') || !ReadMoment(rule.end) || !_text.empty()) {
            return std::nullopt;
        }
        return rule;
    }

private:
    std::optional<std::chrono::seconds> NameAndOffset()
    {
        if (!Name()) {
            return std::nullopt;
        }
        return Offset();
    }

    // Consumes a zone abbreviation without keeping it. The quoted form allows digits and signs,
    // and its brackets do not count towards the minimum of three: "<+03>" passes.
    bool Name()
    {
        std::size_t length = 0;
        if (Take('<')) {
            length = _text.find('>');
            if (length == std::string_view::npos) {
                return false;
            }
            _text.remove_prefix(length + 1);
            return length >= 3;
        }
        while (length < _text.size() && std::isalpha(static_cast<unsigned char>(_text[length])) != 0) {
            ++length;
        }
        _text.remove_prefix(length);
        return length >= 3;
    }

    // POSIX offsets count hours west of Greenwich; this returns the usual
    // east-positive offset.
    std::optional<std::chrono::seconds> Offset()
    {
        const std::optional<std::chrono::seconds> time = Time(24);
        if (!time) {
            return std::nullopt;
        }
        // "EST5" gives -18000 s, "CET-1" gives 3600 s.
        return -*time;
    }

    // [+-]hh[:mm[:ss]], hours up to the limit.
    std::optional<std::chrono::seconds> Time(long maxHours)
    {
        long sign = 1;
        if (Take('-')) {
            sign = -1;
        } else {
            Take('+');
        }
        const std::optional<long> hours = Number(0, maxHours);
        if (!hours) {
            return std::nullopt;
        }
        long seconds = *hours * 3600;
        // Minutes, then seconds, each optional; seconds can only follow minutes. The sign is
        // applied to the sum at the end, so "-1:30" is -5400 s and not -1800 s.
        for (const long unit : { 60L, 1L }) {
            if (!Take(':')) {
                break;
            }
            const std::optional<long> part = Number(0, 59);
            if (!part) {
                return std::nullopt;
            }
            seconds += *part * unit;
        }
        return std::chrono::seconds { sign * seconds };
    }

    bool ReadMoment(Moment& moment)
    {
        if (Take('M')) {
            moment.kind = Moment::Kind::MonthWeekDay;
            const std::optional<long> month = Number(1, 12);
            // Each field is read only if the one before it succeeded, so checking weekday alone
            // proves that all three are present.
            const std::optional<long> week = month && Take('.') ? Number(1, 5) : std::nullopt;
            const std::optional<long> weekday = week && Take('.') ? Number(0, 6) : std::nullopt;
            if (!weekday) {
                return false;
            }
            moment.month = static_cast<unsigned>(*month);
            moment.week = static_cast<unsigned>(*week);
            moment.weekday = static_cast<unsigned>(*weekday);
        } else {
            const bool julian = Take('J');
            moment.kind = julian ? Moment::Kind::JulianSkippingLeapDay : Moment::Kind::DayOfYear;
            const std::optional<long> day = julian ? Number(1, 365) : Number(0, 365);
            if (!day) {
                return false;
            }
            moment.day = static_cast<unsigned>(*day);
        }
        // Without a slash the moment keeps its default of 02:00. The wide hour limit lets a time
        // reach into neighbouring days, as the sign may be negative too.
        if (Take('/')) {
            const std::optional<std::chrono::seconds> time = Time(167);
            if (!time) {
                return false;
            }
            moment.time = *time;
        }
        return true;
    }

    std::optional<long> Number(long min, long max)
    {
        long value = 0;
        std::size_t length = 0;
        // Four digits are enough for the largest limit in use, 365, and the cap keeps the value
        // from overflowing on a long run of digits.
        while (length < _text.size() && length < 4 && std::isdigit(static_cast<unsigned char>(_text[length])) != 0) {
            value = value * 10 + (_text[length] - '0');
            ++length;
        }
        if (length == 0 || value < min || value > max) {
            return std::nullopt;
        }
        _text.remove_prefix(length);
        return value;
    }

    bool Take(char c)
    {
        if (_text.empty() || _text.front() != c) {
            return false;
        }
        _text.remove_prefix(1);
        return true;
    }

    std::string_view _text;
};

// The local midnight, counted as if universal, that starts the day the moment
// falls on in that year.
std::chrono::sys_days DayOf(const Moment& moment, std::chrono::year year)
{
    using namespace std::chrono;
    switch (moment.kind) {
    case Moment::Kind::MonthWeekDay: {
        const sys_days first { year / month { moment.month } / 1 };
        const unsigned firstWeekday = weekday { first }.c_encoding();
        // Adding 7 before subtracting keeps the unsigned difference from wrapping. For M10.5.0 in
        // 2026, 1 October is a Thursday (4), so the first Sunday is 3 days on, the 4th; four weeks
        // more give 1 November, which the loop below takes back to 25 October.
        sys_days day = first + days { (moment.weekday + 7 - firstWeekday) % 7 + 7 * (moment.week - 1) };
        const sys_days last { year / month { moment.month } / std::chrono::last };
        while (day > last) {
            day -= weeks { 1 };
        }
        return day;
    }
    case Moment::Kind::JulianSkippingLeapDay: {
        // Day 60 is 1 March in every year: 1 January plus 59 days normally, plus 60 in a leap
        // year. 29 February cannot be named in this form.
        const int leapDay = year.is_leap() && moment.day >= 60 ? 1 : 0;
        return sys_days { year / January / 1 } + days { moment.day - 1 + leapDay };
    }
    case Moment::Kind::DayOfYear:
        // Here 29 February does count: day 59 is that date in a leap year and 1 March otherwise.
        return sys_days { year / January / 1 } + days { moment.day };
    }
    return sys_days { year / January / 1 };
}

std::chrono::seconds RuleOffsetAt(const Rule& rule, std::chrono::sys_seconds instant)
{
    using namespace std::chrono;
    if (!rule.daylight) {
        return rule.standard;
    }
    // The year as the local standard time reads it; the changes are given in
    // local time.
    const year year = year_month_day { floor<days>(instant + rule.standard) }.year();
    // Each change is given in the wall-clock time in force just before it, so the start subtracts
    // the standard offset and the end the daylight one. For the CET rule in 2026 both fall at
    // 01:00 universal time, on 29 March and 25 October.
    const sys_seconds start = DayOf(rule.start, year) + rule.start.time - rule.standard;
    const sys_seconds end = DayOf(rule.end, year) + rule.end.time - *rule.daylight;
    // Where daylight time runs over the new year, as in the southern hemisphere, the start comes
    // after the end, and the period is the two outer parts of the year. The start instant belongs
    // to daylight time, the end instant to standard time.
    const bool daylight = start < end ? (start <= instant && instant < end) : (instant < end || start <= instant);
    return daylight ? *rule.daylight : rule.standard;
}

} // namespace

std::optional<ZoneFile> ZoneFile::Read(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileSize) {
        return std::nullopt;
    }
    std::ifstream stream(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set and stops here.
    if (!stream.good() && !stream.eof()) {
        return std::nullopt;
    }
    return Parse(bytes);
}

std::optional<ZoneFile> ZoneFile::Parse(std::string_view bytes)
{
    Reader reader(bytes);
    Counts counts;
    const std::optional<char> version = ReadHeader(reader, counts);
    // The version 1 block keeps 32-bit times only; skip it for the 64-bit one.
    if (!version || *version < '2' || !reader.Skip(BlockSize(counts, 4))) {
        return std::nullopt;
    }
    // ReadHeader must run first, since it overwrites counts with those of the second block for the
    // checks after it. The size check guarantees that the unchecked reads and skips below stay
    // within the bytes.
    if (ReadHeader(reader, counts) != version || counts.type == 0 || counts.leap != 0
        || (counts.isStd != 0 && counts.isStd != counts.type) || (counts.isUt != 0 && counts.isUt != counts.type)
        || BlockSize(counts, 8) > reader.Rest().size()) {
        return std::nullopt;
    }
    ZoneFile zone;
    zone._transitions.reserve(counts.time);
    for (std::uint64_t i = 0; i < counts.time; ++i) {
        const auto time = static_cast<std::int64_t>(*reader.Unsigned(8));
        // OffsetAt does a binary search, which needs ascending times.
        if (!zone._transitions.empty() && time <= zone._transitions.back()) {
            return std::nullopt;
        }
        zone._transitions.push_back(time);
    }
    std::vector<std::uint8_t> typeOf;
    typeOf.reserve(counts.time);
    for (std::uint64_t i = 0; i < counts.time; ++i) {
        typeOf.push_back(static_cast<std::uint8_t>(*reader.Unsigned(1)));
        // The index selects from offsets further down, so it must be in range.
        if (typeOf.back() >= counts.type) {
            return std::nullopt;
        }
    }
    std::vector<std::int32_t> offsets;
    for (std::uint64_t i = 0; i < counts.type; ++i) {
        // The casts reinterpret the raw bits as two's complement, so offsets west of Greenwich
        // come out negative.
        const auto offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(*reader.Unsigned(4)));
        if (offset == std::numeric_limits<std::int32_t>::min()) {
            return std::nullopt;
        }
        offsets.push_back(offset);
        reader.Skip(2);
    }
    for (const std::uint8_t type : typeOf) {
        // Resolving the type here keeps _offsets parallel to _transitions, entry for entry.
        zone._offsets.push_back(offsets[type]);
    }
    zone._initial = offsets.front();
    reader.Skip(counts.chars + counts.isStd + counts.isUt);

    const std::string_view rest = reader.Rest();
    // The footer lies between two newlines. Nothing between them is valid and leaves the zone
    // without a rule, but text that does not parse rejects the file.
    if (rest.size() < 2 || rest.front() != '\n') {
        return std::nullopt;
    }
    const std::size_t close = rest.find('\n', 1);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view footer = rest.substr(1, close - 1);
    if (!footer.empty()) {
        zone._rule = ParseRule(footer);
        if (!zone._rule) {
            return std::nullopt;
        }
    }
    return zone;
}

ZoneFile ZoneFile::Utc()
{
    ZoneFile zone;
    // A default rule has offset zero and no daylight time; with no transitions, OffsetAt goes
    // straight to it.
    zone._rule = Rule {};
    return zone;
}

std::chrono::seconds ZoneFile::OffsetAt(std::chrono::sys_seconds instant) const
{
    const std::int64_t at = instant.time_since_epoch().count();
    // Finds the first transition later than the instant; the one before it is in force. With
    // transitions at 100 and 200, instant 99 gets _initial, 100 to 199 the first offset, 200 the
    // second, and 201 the rule if there is one.
    const auto after = std::upper_bound(_transitions.begin(), _transitions.end(), at);
    if (after == _transitions.begin()) {
        return std::chrono::seconds { _transitions.empty() && _rule ? RuleOffsetAt(*_rule, instant).count()
                                                                    : _initial };
    }
    // The case above has already returned for an empty table, so back() is valid. At exactly the
    // last transition its recorded offset still applies.
    if (after == _transitions.end() && _rule && at > _transitions.back()) {
        return RuleOffsetAt(*_rule, instant);
    }
    return std::chrono::seconds { _offsets[static_cast<std::size_t>(std::distance(_transitions.begin(), after) - 1)] };
}

std::optional<Rule> ZoneFile::ParseRule(std::string_view text)
{
    return RuleParser(text).Parse();
}

} // namespace host

#include "host/notifications/ZoneFile.h"

#include "host/notifications/TimeZone.h"

#include "tests/support/HostTest.h"

#include <date/tz.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace host {
namespace {

using namespace std::chrono_literals;
using std::chrono::seconds;
using std::chrono::sys_seconds;

class ZoneFileTest : public testing_support::HostTest {
protected:
    void TearDown() override
    {
        std::filesystem::remove_all(OwnFolder("zone-"));
        HostTest::TearDown();
    }

    // Writes the bytes to a file of the test's own folder.
    static std::filesystem::path WriteFile(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path folder = OwnFolder("zone-");
        std::filesystem::create_directories(folder);
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

sys_seconds Utc(int year, unsigned month, unsigned day, int hour, int minute = 0, int second = 0)
{
    return sys_seconds {
        std::chrono::floor<seconds>(MakeLocalTime(year, month, day, hour, minute, second)).time_since_epoch()
    };
}

void PutBigEndian(std::string& bytes, std::uint64_t value, int width)
{
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<char>((value >> static_cast<unsigned>(shift)) & 0xFFU));
    }
}

struct Type {
    std::int32_t offset;
    bool daylight;
};

// A zone file of version 2: an empty 32-bit block, then the 64-bit block with
// these transitions (time, type index) and types, then the footer.
std::string MakeZoneFile(const std::vector<std::pair<std::int64_t, std::uint8_t>>& transitions,
    const std::vector<Type>& types, const std::string& footer)
{
    const auto header = [](std::string& bytes, std::uint64_t times, std::uint64_t typeCount, std::uint64_t chars) {
        bytes += "TZif2";
        bytes.append(15, '\0');
        for (const std::uint64_t count :
            { std::uint64_t { 0 }, std::uint64_t { 0 }, std::uint64_t { 0 }, times, typeCount, chars }) {
            PutBigEndian(bytes, count, 4);
        }
    };
    std::string bytes;
    header(bytes, 0, 1, 4);
    PutBigEndian(bytes, 0, 4);
    bytes += std::string("\0\0UTC\0", 6);
    header(bytes, transitions.size(), types.size(), 4);
    for (const auto& [time, type] : transitions) {
        PutBigEndian(bytes, static_cast<std::uint64_t>(time), 8);
    }
    for (const auto& [time, type] : transitions) {
        bytes.push_back(static_cast<char>(type));
    }
    for (const Type& type : types) {
        PutBigEndian(bytes, static_cast<std::uint32_t>(type.offset), 4);
        bytes.push_back(type.daylight ? '\1' : '\0');
        bytes.push_back('\0');
    }
    bytes += std::string("ZZZ\0", 4);
    bytes += "\n" + footer + "\n";
    return bytes;
}

// The date library lists the transitions the files list, until 2037 for a
// zone that changes every year (until 2086 for the few whose changes follow
// no yearly rule), and keeps the last offset after them. The calendar repeats
// every 28 years between 1901 and 2099, so past 2037 the expected offset of a
// yearly zone is the date library's at the same moment 28 or 56 years
// earlier, when that falls in the years whose rule the footer carries on
// (2026 to 2037).
constexpr std::chrono::days kCalendarCycle { 10'227 };

sys_seconds FirstUnlisted()
{
    return Utc(2038, 1, 1, 0);
}

std::optional<seconds> ExpectedOffset(const date::time_zone& zone, sys_seconds lastListed, sys_seconds at)
{
    if (at < lastListed || lastListed < Utc(2026, 1, 1, 0)) {
        return zone.get_info(at).offset;
    }
    if (lastListed < Utc(2037, 1, 1, 0) || lastListed >= FirstUnlisted()) {
        return std::nullopt;
    }
    while (at >= FirstUnlisted()) {
        at -= kCalendarCycle;
    }
    if (at < Utc(2026, 1, 1, 0)) {
        return std::nullopt;
    }
    return zone.get_info(at).offset;
}

// The instants a zone is compared at: every change of offset from 1900 to
// 2100 and the seconds on either side, and a grid over the whole span.
std::vector<sys_seconds> InstantsToCompare(const date::time_zone& zone)
{
    const sys_seconds first = Utc(1900, 1, 1, 0);
    const sys_seconds last = Utc(2100, 1, 1, 0);
    std::vector<sys_seconds> instants;
    for (sys_seconds at = first; at < last; at += std::chrono::days { 73 } + 7h + 13min + 17s) {
        instants.push_back(at);
    }
    for (date::sys_info info = zone.get_info(first); info.end < FirstUnlisted(); info = zone.get_info(info.end)) {
        for (sys_seconds change = info.end; change < last; change += kCalendarCycle) {
            for (const seconds delta : { -1s, 0s, 1s }) {
                instants.push_back(change + delta);
            }
            if (change < FirstUnlisted() - kCalendarCycle) {
                break;
            }
        }
    }
    return instants;
}

// The date library reads the whole database and keeps it; the reader must
// give the same offsets for every zone it lists.
TEST_F(ZoneFileTest, EveryZoneOfTheDatabaseHasTheDateLibrarysOffsets)
{
    std::size_t compared = 0;
    std::size_t pastTheList = 0;
    for (const date::time_zone& zone : date::get_tzdb().zones) {
        const TimeZone ours { std::string(zone.name()) };
        const sys_seconds lastListed = zone.get_info(date::sys_seconds::max() - std::chrono::days { 1 }).begin;
        std::size_t mismatches = 0;
        for (const sys_seconds at : InstantsToCompare(zone)) {
            const std::optional<seconds> expected = ExpectedOffset(zone, lastListed, at);
            if (!expected) {
                continue;
            }
            const seconds actual = ours.OffsetAt(Instant { at });
            if (actual != *expected && ++mismatches <= 3) {
                ADD_FAILURE() << zone.name() << " at " << date::format("%F %T", at) << ": " << actual.count()
                              << " s, the date library says " << expected->count() << " s";
            }
            ++compared;
            pastTheList += at >= FirstUnlisted() ? 1 : 0;
        }
    }
    EXPECT_GT(compared, 100'000U);
    EXPECT_GT(pastTheList, 50'000U);
}

// Debian's files list the transitions until 2037; past them the footer's rule
// gives the changes.
TEST_F(ZoneFileTest, PastTheListedTransitionsTheFootersRuleApplies)
{
    struct Case {
        std::string zone;
        sys_seconds instant;
        seconds offset;
    };
    const std::vector<Case> cases {
        // The last Sundays of March and October, at 01:00 UT.
        { "Europe/Paris", Utc(2050, 3, 27, 0, 59, 59), 1h },
        { "Europe/Paris", Utc(2050, 3, 27, 1, 0, 0), 2h },
        { "Europe/Paris", Utc(2050, 10, 30, 0, 59, 59), 2h },
        { "Europe/Paris", Utc(2050, 10, 30, 1, 0, 0), 1h },
        // The second Sunday of March and the first of November, at 02:00
        // local time.
        { "America/New_York", Utc(2061, 3, 13, 6, 59, 59), -5h },
        { "America/New_York", Utc(2061, 3, 13, 7, 0, 0), -4h },
        { "America/New_York", Utc(2061, 11, 6, 5, 59, 59), -4h },
        { "America/New_York", Utc(2061, 11, 6, 6, 0, 0), -5h },
        // Southern summer across the new year: ends on the first Sunday of
        // April, starts on the first of October.
        { "Australia/Sydney", Utc(2075, 1, 1, 0, 0, 0), 11h },
        { "Australia/Sydney", Utc(2075, 4, 6, 15, 59, 59), 11h },
        { "Australia/Sydney", Utc(2075, 4, 6, 16, 0, 0), 10h },
        { "Australia/Sydney", Utc(2075, 10, 5, 15, 59, 59), 10h },
        { "Australia/Sydney", Utc(2075, 10, 5, 16, 0, 0), 11h },
        // A change at -1:00 local time, the day before.
        { "America/Nuuk", Utc(2050, 3, 27, 0, 59, 59), -2h },
        { "America/Nuuk", Utc(2050, 3, 27, 1, 0, 0), -1h },
        // No daylight saving time.
        { "Asia/Kolkata", Utc(2090, 6, 1, 0), 5h + 30min },
        { "America/Sao_Paulo", Utc(2095, 1, 1, 0), -3h },
        { "UTC", Utc(2099, 7, 1, 0), 0h },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeZone(c.zone).OffsetAt(Instant { c.instant }), c.offset)
            << c.zone << " at " << date::format("%F %T", c.instant);
    }
}

// The forms of the rule the C library accepts, in files of the test's own.
TEST_F(ZoneFileTest, TheFootersRuleTakesEveryFormOfDate)
{
    struct Case {
        std::string footer;
        sys_seconds instant;
        seconds offset;
    };
    const std::vector<Case> cases {
        { "<+0330>-3:30", Utc(2060, 1, 1, 0), 3h + 30min },
        { "XXX-5:45:30", Utc(2060, 1, 1, 0), 5h + 45min + 30s },
        // Southern: starts on the first Sunday of October at midnight, ends on
        // the third Sunday of February at midnight, with an explicit offset.
        { "<-03>3<-02>,M10.1.0/0,M2.3.0/0", Utc(2050, 10, 2, 2, 59, 59), -3h },
        { "<-03>3<-02>,M10.1.0/0,M2.3.0/0", Utc(2050, 10, 2, 3, 0, 0), -2h },
        { "<-03>3<-02>,M10.1.0/0,M2.3.0/0", Utc(2051, 1, 1, 0, 0, 0), -2h },
        { "<-03>3<-02>,M10.1.0/0,M2.3.0/0", Utc(2051, 2, 19, 1, 59, 59), -2h },
        { "<-03>3<-02>,M10.1.0/0,M2.3.0/0", Utc(2051, 2, 19, 2, 0, 0), -3h },
        // Daylight saving time all year, ending past 24:00.
        { "EST5EDT,0/0,J365/25", Utc(2050, 1, 1, 4, 30), -4h },
        { "EST5EDT,0/0,J365/25", Utc(2050, 7, 1, 0), -4h },
        { "EST5EDT,0/0,J365/25", Utc(2050, 12, 31, 23, 30), -4h },
        // Day 60 not counting 29 February is 1 March; day 59 counted from 0
        // is 29 February in a leap year.
        { "AAA0BBB,J60/0,J300/0", Utc(2052, 2, 29, 12), 0h },
        { "AAA0BBB,J60/0,J300/0", Utc(2052, 3, 1, 0, 0, 0), 1h },
        { "AAA0BBB,59/0,300/0", Utc(2052, 2, 28, 23, 59, 59), 0h },
        { "AAA0BBB,59/0,300/0", Utc(2052, 2, 29, 0, 0, 0), 1h },
        // A change more than a day from midnight.
        { "AAA0BBB,M4.1.0/50,M9.1.0/-2", Utc(2050, 4, 5, 1, 59, 59), 0h },
        { "AAA0BBB,M4.1.0/50,M9.1.0/-2", Utc(2050, 4, 5, 2, 0, 0), 1h },
        { "AAA0BBB,M4.1.0/50,M9.1.0/-2", Utc(2050, 9, 3, 20, 59, 59), 1h },
        { "AAA0BBB,M4.1.0/50,M9.1.0/-2", Utc(2050, 9, 3, 21, 0, 0), 0h },
    };
    for (const Case& c : cases) {
        const std::optional<ZoneFile> zone
            = ZoneFile::Read(WriteFile("zone", MakeZoneFile({}, { { 0, false } }, c.footer)));
        ASSERT_TRUE(zone) << c.footer;
        EXPECT_EQ(zone->OffsetAt(c.instant), c.offset) << c.footer << " at " << date::format("%F %T", c.instant);
    }
}

TEST_F(ZoneFileTest, TransitionsGiveTheirTypesOffsetsAndTheFirstTypeBeforeThem)
{
    const std::int64_t first = Utc(2000, 1, 1, 0).time_since_epoch().count();
    const std::int64_t second = Utc(2001, 1, 1, 0).time_since_epoch().count();
    const std::optional<ZoneFile> zone = ZoneFile::Read(WriteFile("zone",
        MakeZoneFile({ { first, 1 }, { second, 2 } }, { { 600, false }, { 3600, true }, { -7200, false } }, "")));
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->OffsetAt(Utc(1999, 12, 31, 23, 59, 59)), 600s);
    EXPECT_EQ(zone->OffsetAt(Utc(2000, 1, 1, 0)), 1h);
    EXPECT_EQ(zone->OffsetAt(Utc(2000, 12, 31, 23, 59, 59)), 1h);
    EXPECT_EQ(zone->OffsetAt(Utc(2001, 1, 1, 0)), -2h);
    EXPECT_EQ(zone->OffsetAt(Utc(2090, 1, 1, 0)), -2h) << "without a footer the last type stays";
}

TEST_F(ZoneFileTest, DamagedFilesAreRefused)
{
    const std::int64_t first = Utc(2000, 1, 1, 0).time_since_epoch().count();
    const std::string good
        = MakeZoneFile({ { first, 1 } }, { { 0, false }, { 3600, true } }, "AAA0BBB,M3.5.0,M10.5.0/3");
    ASSERT_TRUE(ZoneFile::Read(WriteFile("good", good)));
    // The 64-bit header starts after the first 44 + 10 bytes.
    const std::size_t second = 54;
    const auto with = [&](std::size_t at, const std::string& bytes) {
        std::string copy = good;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    struct Case {
        std::string what;
        std::string bytes;
    };
    const std::vector<Case> cases {
        { "empty", "" },
        { "truncated header", good.substr(0, 30) },
        { "bad magic", with(0, "TZxf") },
        { "bad magic of the second header", with(second, "TZxf") },
        { "version 1 only", with(4, std::string(1, '\0')) },
        { "transition count past the end", with(second + 32, "\xff\xff\xff\xff") },
        { "type count past the end", with(second + 36, "\x01\x00\x00\x00") },
        { "no types", with(second + 36, std::string(4, '\0')) },
        { "leap seconds", with(second + 28, std::string("\0\0\0\1", 4)) },
        { "type index out of range", with(second + 44 + 8, "\x07") },
        { "truncated data", good.substr(0, second + 44 + 12) },
        { "no footer", good.substr(0, good.size() - 26) },
        { "unterminated footer", good.substr(0, good.size() - 1) },
        { "month 0 in the footer rule", with(good.size() - 17, "M0") },
        { "offset of no sign or digits", MakeZoneFile({}, { { 0, false } }, "AAA") },
        { "name too short", MakeZoneFile({}, { { 0, false } }, "AA0") },
        { "rule without dates", MakeZoneFile({}, { { 0, false } }, "AAA0BBB") },
        { "hours past the limit", MakeZoneFile({}, { { 0, false } }, "AAA25") },
        { "trailing text", MakeZoneFile({}, { { 0, false } }, "AAA0BBB,M3.5.0,M10.5.0/3x") },
        { "transitions out of order",
            MakeZoneFile({ { first, 1 }, { first, 0 } }, { { 0, false }, { 3600, true } }, "") },
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ZoneFile::Read(WriteFile("zone", c.bytes))) << c.what;
    }
    EXPECT_FALSE(ZoneFile::Read(OwnFolder("zone-") / "missing"));
    EXPECT_FALSE(ZoneFile::Read(OwnFolder("zone-"))) << "a folder";
}

} // namespace
} // namespace host

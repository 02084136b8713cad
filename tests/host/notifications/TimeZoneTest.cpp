/*
 * Checks conversions between instants and wall-clock times, for named zones and for the device's
 * own zone, which a TimeZone made without a name stands for. The first cases compare offsets and
 * both directions of conversion around changes of daylight saving time, then which names are
 * refused. The rest change the TZ variable of the process, so each first makes a SavedTz that puts
 * it back at the end.
 */
#include "host/notifications/TimeZone.h"

#include "tests/support/HostTest.h"

#include <date/tz.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {
namespace {

using namespace std::chrono_literals;

class TimeZoneTest : public testing_support::HostTest { };

// Builds the instant from the calendar fields alone: the local time's count since the epoch is
// taken as UTC, with no zone involved.
Instant Utc(int year, unsigned month, unsigned day, int hour, int minute = 0)
{
    return Instant { MakeLocalTime(year, month, day, hour, minute).time_since_epoch() };
}

TEST_F(TimeZoneTest, OffsetsFollowTheDaylightSavingRules)
{
    struct Case {
        std::string zone;
        Instant instant;
        std::chrono::seconds offset;
    };
    const std::vector<Case> cases {
        // Berlin moves on 29 March 2026 at 01:00 UTC.
        { "Europe/Berlin", Utc(2026, 3, 29, 0, 59), 1h },
        { "Europe/Berlin", Utc(2026, 3, 29, 1, 0), 2h },
        { "Europe/Berlin", Utc(2026, 10, 25, 0, 59), 2h },
        { "Europe/Berlin", Utc(2026, 10, 25, 1, 0), 1h },
        // New York moves on 8 March 2026 at 07:00 UTC.
        { "America/New_York", Utc(2026, 3, 8, 6, 59), -5h },
        { "America/New_York", Utc(2026, 3, 8, 7, 0), -4h },
        { "Asia/Kolkata", Utc(2026, 3, 8, 7, 0), 5h + 30min },
        { "UTC", Utc(2026, 7, 1, 12, 0), 0h },
    };
    for (const Case& c : cases) {
        const TimeZone zone(c.zone);
        // The paired cases sit one minute before a change and exactly on it, so the new offset
        // must hold from the very instant of the change.
        EXPECT_EQ(zone.OffsetAt(c.instant), c.offset) << c.zone;
        EXPECT_EQ(zone.ToLocal(c.instant).time_since_epoch(), c.instant.time_since_epoch() + c.offset) << c.zone;
    }
}

TEST_F(TimeZoneTest, WallClockTimesMapToInstantsAcrossChanges)
{
    struct Case {
        std::string what;
        LocalTime local;
        Instant instant;
    };
    const TimeZone berlin("Europe/Berlin");
    // The skipped 02:30 less one hour is 01:30 UTC, which reads back as 03:30. The repeated 02:30
    // less the summer offset of two hours is 00:30 UTC, the earlier of its two instants.
    const std::vector<Case> cases {
        { "winter", MakeLocalTime(2026, 3, 28, 21, 0, 0), Utc(2026, 3, 28, 20) },
        { "summer", MakeLocalTime(2026, 3, 29, 21, 0, 0), Utc(2026, 3, 29, 19) },
        { "skipped hour reads with the winter offset", MakeLocalTime(2026, 3, 29, 2, 30, 0), Utc(2026, 3, 29, 1, 30) },
        { "repeated hour takes the first one", MakeLocalTime(2026, 10, 25, 2, 30, 0), Utc(2026, 10, 25, 0, 30) },
        { "just after the repeated hour", MakeLocalTime(2026, 10, 25, 3, 0, 0), Utc(2026, 10, 25, 2) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(berlin.ToInstant(c.local), c.instant) << c.what;
    }
    // Every time that exists comes back unchanged.
    for (LocalTime local = MakeLocalTime(2026, 3, 28, 0, 0, 0); local < MakeLocalTime(2026, 3, 31, 0, 0, 0);
         local += 30min) {
        // These two steps fall in the skipped hour and would come back as 03:00 and 03:30, so they
        // cannot make the round trip.
        if (local == MakeLocalTime(2026, 3, 29, 2, 0, 0) || local == MakeLocalTime(2026, 3, 29, 2, 30, 0)) {
            continue;
        }
        EXPECT_EQ(berlin.ToLocal(berlin.ToInstant(local)), local) << FormatLocalTime(local);
    }
}

TEST_F(TimeZoneTest, RejectsNamesOutsideTheDatabase)
{
    for (const std::string name : { "Mars/Olympus_Mons", "Europe/berlin", "../zoneinfo/UTC", "/usr/share/zoneinfo/UTC",
             ":Europe/Berlin", "Europe", "zone.tab", "CET-1CEST,M3.5.0,M10.5.0/3" }) {
        EXPECT_THROW(TimeZone { name }, std::invalid_argument) << name;
    }
    // Names that would reach files outside the zones, or the same zone by
    // another path, and the zones counted with leap seconds.
    const std::vector<std::string> hostile { "Europe/../Europe/Berlin", "Europe/..", "..", "./UTC", "Europe/./Berlin",
        "Europe/.", ".", "Europe//Berlin", "Europe/Berlin/", "/UTC", "Europe\\Berlin", "Europe/Berlin\n",
        "Europe/Ber lin", "~/UTC", "UTC;true", "$TZ", std::string("UTC\0/x", 6), "right/UTC" };
    // The entry with an embedded null is built with its length of 6; without it the string would
    // end at "UTC", a valid name.
    for (const std::string& name : hostile) {
        // Caught by hand instead of with EXPECT_THROW, so that the message can be checked as well
        // as the type.
        try {
            const TimeZone zone { name };
            ADD_FAILURE() << "accepted " << name;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("Unknown time zone"), std::string::npos) << error.what();
        }
    }
    // An empty name is accepted and stays empty; it is not replaced by the name of the zone it
    // resolves to.
    EXPECT_EQ(TimeZone("").Name(), "");
    EXPECT_EQ(TimeZone("Europe/Berlin").Name(), "Europe/Berlin");
}

// Restores TZ as the process had it before the test.
class SavedTz {
public:
    SavedTz()
    {
        // The value is copied, because a later setenv may invalidate the pointer that getenv
        // returned.
        if (const char* value = std::getenv("TZ"); value != nullptr) {
            _value = value;
        }
    }
    ~SavedTz()
    {
        if (_value) {
            ::setenv("TZ", _value->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    // Empty when TZ was not set, which differs from being set to an empty string; the destructor
    // then removes the variable.
    std::optional<std::string> _value;
};

TEST_F(TimeZoneTest, ConversionsLeaveTheProcessZoneAsTheyFoundIt)
{
    // Must be made before the first setenv, or it would save the test's own value.
    const SavedTz saved;
    ::setenv("TZ", "Asia/Tokyo", 1);
    ::tzset();
    EXPECT_EQ(TimeZone("America/New_York").OffsetAt(Utc(2026, 1, 1, 12)), -5h);
    EXPECT_STREQ(std::getenv("TZ"), "Asia/Tokyo");
    EXPECT_EQ(TimeZone().OffsetAt(Utc(2026, 1, 1, 12)), 9h);

    ::unsetenv("TZ");
    ::tzset();
    EXPECT_EQ(TimeZone("Europe/Berlin").OffsetAt(Utc(2026, 1, 1, 12)), 1h);
    // A TZ that was unset must still be unset, not left as an empty string.
    EXPECT_EQ(std::getenv("TZ"), nullptr);
}

// A TZ that names no zone, or a path out of the zones, is passed over for the
// system's zone as the C library would.
TEST_F(TimeZoneTest, TheDeviceZoneFallsBackToTheSystemsForAnUnusableTz)
{
    const SavedTz saved;
    // Worked out by the date library before TZ is changed, for the same July instant as the
    // comparisons, so that daylight saving time affects both sides alike.
    const std::chrono::seconds system
        = date::current_zone()->get_info(std::chrono::floor<std::chrono::seconds>(Utc(2026, 7, 1, 12))).offset;
    for (const char* tz : { "Mars/Olympus_Mons", ":../../../../usr/share/zoneinfo/Asia/Tokyo",
             "/usr/share/zoneinfo/Asia/Tokyo", "Asia//Tokyo", ":" }) {
        ::setenv("TZ", tz, 1);
        EXPECT_EQ(TimeZone().OffsetAt(Utc(2026, 7, 1, 12)), system) << tz;
    }
    ::setenv("TZ", ":Asia/Tokyo", 1);
    // One leading colon is accepted in TZ, although a name passed to the constructor may not have
    // one.
    EXPECT_EQ(TimeZone().OffsetAt(Utc(2026, 7, 1, 12)), 9h);
}

// The device's zone is read once, when a zone is made: the clock's zone,
// which every frame converts with, costs no look-up per conversion, and the
// runner's change of zone is a new zone.
TEST_F(TimeZoneTest, TheDeviceZoneIsTheOneInForceWhenTheZoneIsMade)
{
    const SavedTz saved;
    ::setenv("TZ", "Asia/Tokyo", 1);
    const TimeZone madeInTokyo;
    ::setenv("TZ", "America/New_York", 1);
    EXPECT_EQ(madeInTokyo.OffsetAt(Utc(2026, 1, 1, 12)), 9h);
    // 12:00 UTC plus the nine hours of Tokyo is 21:00, although TZ now names New York.
    EXPECT_EQ(madeInTokyo.ToLocal(Utc(2026, 1, 1, 12)), MakeLocalTime(2026, 1, 1, 21));
    EXPECT_EQ(TimeZone().OffsetAt(Utc(2026, 1, 1, 12)), -5h);
    EXPECT_EQ(TimeZone("").OffsetAt(Utc(2026, 1, 1, 12)), -5h);
    // Equality goes by what was asked for, not by the offsets: these two are equal at +9 and -5
    // hours, while the device zone made in Tokyo differs from the named "Asia/Tokyo".
    EXPECT_EQ(madeInTokyo, TimeZone()) << "both are the device's own zone";
    EXPECT_NE(madeInTokyo, TimeZone("Asia/Tokyo"));
}

} // namespace
} // namespace host

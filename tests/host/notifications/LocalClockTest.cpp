/*
 * Pins down the process-wide clock that notification times are judged by. The clock either follows
 * the system clock or stands at a fixed instant, and a separately held zone turns that instant
 * into a wall-clock reading. Each test puts the clock in one of these modes, moves it or changes
 * its zone, and reads it back as local time or as an instant. The zone has to be set before a
 * local time, because the local time is converted with the zone in force at that moment.
 */
#include "host/notifications/LocalClock.h"

#include "host/engine/ProcessState.h"
#include "tests/support/HostTest.h"

#include <chrono>
#include <stdexcept>

namespace host {
namespace {

using namespace std::chrono_literals;

class LocalClockTest : public testing_support::HostTest { };

TEST_F(LocalClockTest, RunsOnRealTimeInTheDeviceZoneUntilFixed)
{
    EXPECT_FALSE(LocalClock::IsFixed());
    EXPECT_EQ(LocalClock::Zone(), TimeZone());
    // Both bounds are floored to whole ticks, since a finer system reading could otherwise lie
    // just above an instant already cut down to a tick.
    const auto before = std::chrono::floor<Ticks>(std::chrono::system_clock::now());
    const Instant now = LocalClock::NowInstant();
    const auto after = std::chrono::floor<Ticks>(std::chrono::system_clock::now());
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST_F(LocalClockTest, FixedLocalTimeStandsStillInItsZone)
{
    LocalClock::SetTimeZone("Europe/Berlin");
    LocalClock::SetLocalTime(MakeLocalTime(2026, 3, 10, 15, 0, 0));
    EXPECT_TRUE(LocalClock::IsFixed());
    EXPECT_EQ(LocalClock::Now(), MakeLocalTime(2026, 3, 10, 15, 0, 0));
    EXPECT_EQ(LocalClock::Now(), MakeLocalTime(2026, 3, 10, 15, 0, 0));
    // Berlin is at UTC+1 on this date, so 15:00 there is 14:00 UTC. MakeLocalTime only spells out
    // the UTC reading here; comparing the counts since the epoch sets the different clock types
    // aside.
    EXPECT_EQ(LocalClock::NowInstant().time_since_epoch(), MakeLocalTime(2026, 3, 10, 14, 0, 0).time_since_epoch());
}

TEST_F(LocalClockTest, AdvancingKeepsAbsoluteTimeAcrossDaylightSaving)
{
    LocalClock::SetTimeZone("Europe/Berlin");
    LocalClock::SetLocalTime(MakeLocalTime(2026, 3, 28, 21, 0, 0));
    LocalClock::Advance(24h);
    // 21:00 at UTC+1 is 20:00 UTC, and 24 hours later that reads 22:00 at UTC+2. Going back 25
    // hours gives 19:00 UTC on 28 March, which is 20:00 in winter time.
    EXPECT_EQ(LocalClock::Now(), MakeLocalTime(2026, 3, 29, 22, 0, 0));
    LocalClock::Advance(-25h);
    EXPECT_EQ(LocalClock::Now(), MakeLocalTime(2026, 3, 28, 20, 0, 0));
}

TEST_F(LocalClockTest, ChangingZoneMovesTheLocalReadingNotTheInstant)
{
    LocalClock::SetTimeZone("Europe/Berlin");
    LocalClock::SetLocalTime(MakeLocalTime(2026, 1, 5, 21, 0, 0));
    const Instant instant = LocalClock::NowInstant();
    LocalClock::SetTimeZone("America/New_York");
    EXPECT_EQ(LocalClock::NowInstant(), instant);
    // 21:00 in Berlin is 20:00 UTC, which New York reads as 15:00 at UTC-5.
    EXPECT_EQ(LocalClock::Now(), MakeLocalTime(2026, 1, 5, 15, 0, 0));

    EXPECT_THROW(LocalClock::SetTimeZone("Atlantis/Capital"), std::invalid_argument);
    EXPECT_EQ(LocalClock::Zone().Name(), "America/New_York");

    LocalClock::SetTimeZone("");
    EXPECT_EQ(LocalClock::Zone(), TimeZone());
}

TEST_F(LocalClockTest, AdvancingARealClockFixesIt)
{
    const auto before = std::chrono::floor<Ticks>(std::chrono::system_clock::now());
    LocalClock::Advance(2h);
    const auto after = std::chrono::floor<Ticks>(std::chrono::system_clock::now());
    EXPECT_TRUE(LocalClock::IsFixed());
    // The clock is fixed at the real time of the call plus two hours, so it must lie between the
    // two shifted bounds.
    EXPECT_GE(LocalClock::NowInstant(), before + 2h);
    EXPECT_LE(LocalClock::NowInstant(), after + 2h);
}

TEST_F(LocalClockTest, AdvanceIfFixedMovesOnlyAFixedClockAndKeepsItsYears)
{
    // On a clock that follows real time this does nothing, whereas Advance would fix it.
    LocalClock::AdvanceIfFixed(2h);
    EXPECT_FALSE(LocalClock::IsFixed());

    LocalClock::SetTimeZone("Europe/Berlin");
    LocalClock::SetLocalTime(MakeLocalTime(2026, 3, 28, 21, 0, 0));
    LocalClock::AdvanceIfFixed(24h);
    EXPECT_EQ(LocalClock::Now(), MakeLocalTime(2026, 3, 29, 22, 0, 0));

    // Up to the last moment of year 9999 and no further; a refused move keeps the clock.
    LocalClock::SetLocalTime(MakeLocalTime(9999, 12, 31, 23, 59, 0));
    LocalClock::AdvanceIfFixed(59s);
    EXPECT_EQ(LocalClock::Now(), MakeLocalTime(9999, 12, 31, 23, 59, 59));
    // 23:59:59 in Berlin is 22:59:59 UTC, so one more second would still be in year 9999 in UTC.
    // The refusal shows that the limit applies to the local reading.
    EXPECT_THROW(LocalClock::AdvanceIfFixed(1s), std::out_of_range);
    EXPECT_EQ(LocalClock::Now(), MakeLocalTime(9999, 12, 31, 23, 59, 59));
    EXPECT_THROW(LocalClock::AdvanceIfFixed(std::chrono::days { 20000 * 366 }), std::out_of_range);
    EXPECT_EQ(LocalClock::Now(), MakeLocalTime(9999, 12, 31, 23, 59, 59));

    LocalClock::SetLocalTime(MakeLocalTime(1, 1, 1, 0, 0, 1));
    // Two seconds back from 00:00:01 would land before year 1, the lower end of the range.
    EXPECT_THROW(LocalClock::AdvanceIfFixed(-2s), std::out_of_range);
    EXPECT_EQ(LocalClock::Now(), MakeLocalTime(1, 1, 1, 0, 0, 1));
}

TEST_F(LocalClockTest, UseRealTimeAndResetUnfixTheClock)
{
    LocalClock::SetInstant(Instant { 1000h });
    LocalClock::UseRealTime();
    EXPECT_FALSE(LocalClock::IsFixed());

    // A zone other than the default is set so that the reset can be seen to drop it along with the
    // fixed instant.
    LocalClock::SetTimeZone("Asia/Tokyo");
    LocalClock::SetInstant(Instant { 1000h });
    ProcessState::ResetAll();
    EXPECT_FALSE(LocalClock::IsFixed());
    EXPECT_EQ(LocalClock::Zone(), TimeZone());
}

} // namespace
} // namespace host

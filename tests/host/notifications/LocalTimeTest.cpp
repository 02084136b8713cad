/*
 * Fixes the conversion between local times and 64-bit tick counts, the calendar checks and the
 * text format. A tick is 100 ns, and the counts run from the start of year 1 to the last tick of
 * year 9999. Both ends of that range are tested from inside and outside.
 */
#include "host/notifications/LocalTime.h"

#include "tests/support/HostTest.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {
namespace {

using namespace std::chrono_literals;

class LocalTimeTest : public testing_support::HostTest { };

TEST_F(LocalTimeTest, TicksCountFromTheFirstDayOfYearOne)
{
    struct Case {
        LocalTime time;
        std::int64_t ticks;
    };
    // A day has 864,000,000,000 ticks, and 1970 begins 719,162 days after the start, which gives
    // 621,355,968,000,000,000. The rows with added ticks make sure that fractions of a second
    // survive both directions.
    const std::vector<Case> cases {
        { MakeLocalTime(1, 1, 1), 0 },
        { MakeLocalTime(1970, 1, 1), 621355968000000000 },
        { MakeLocalTime(2026, 3, 10, 15, 0, 0), 639087516000000000 },
        { MakeLocalTime(2026, 3, 10, 15, 0, 0) + 1234567 * Ticks { 1 }, 639087516001234567 },
        { MakeLocalTime(9999, 12, 31, 23, 59, 59) + 9999999 * Ticks { 1 }, 3155378975999999999 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToTicks(c.time), c.ticks) << FormatLocalTime(c.time);
        EXPECT_EQ(FromTicks(c.ticks), c.time) << c.ticks;
    }
}

TEST_F(LocalTimeTest, RejectsWhatTheCalendarLacks)
{
    EXPECT_THROW(MakeLocalTime(2026, 2, 29), std::invalid_argument);
    EXPECT_THROW(MakeLocalTime(2026, 13, 1), std::invalid_argument);
    EXPECT_THROW(MakeLocalTime(2026, 4, 31), std::invalid_argument);
    EXPECT_THROW(MakeLocalTime(2026, 3, 10, 24, 0, 0), std::invalid_argument);
    EXPECT_THROW(MakeLocalTime(2026, 3, 10, 12, 60, 0), std::invalid_argument);
    EXPECT_THROW(MakeLocalTime(2026, 3, 10, 12, 0, -1), std::invalid_argument);
    EXPECT_NO_THROW(MakeLocalTime(2024, 2, 29, 23, 59, 59));
    EXPECT_THROW(FromTicks(-1), std::invalid_argument);
    // One tick more than the last valid count in the test above, the first moment of year 10000.
    EXPECT_THROW(FromTicks(3155378976000000000), std::invalid_argument);
    // The smallest 64-bit value must be refused like any other negative count, not wrap round into
    // the valid range.
    EXPECT_THROW(FromTicks(INT64_MIN), std::invalid_argument);
}

TEST_F(LocalTimeTest, FormatsDateAndTimeWithFractionOnlyWhenPresent)
{
    EXPECT_EQ(FormatLocalTime(MakeLocalTime(2026, 3, 10, 15, 0, 0)), "2026-03-10 15:00:00");
    EXPECT_EQ(FormatLocalTime(MakeLocalTime(987, 12, 1, 9, 5, 7)), "0987-12-01 09:05:07");
    // 5 ms is 50,000 ticks, written as seven digits with both leading and trailing zeros kept.
    EXPECT_EQ(FormatLocalTime(MakeLocalTime(2026, 4, 18, 21, 0, 0) + 5ms), "2026-04-18 21:00:00.0050000");
}

} // namespace
} // namespace host

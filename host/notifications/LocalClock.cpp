#include "host/notifications/LocalClock.h"

#include "host/engine/ProcessState.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace host {

namespace {

struct ClockState {
    std::optional<Instant> fixed;
    TimeZone zone;
};

ClockState& State()
{
    static ClockState state;
    return state;
}

const ResetRegistration reset { [] { State() = ClockState {}; } };

constexpr const char* OutOfYears = "The device clock would leave the years 1 to 9999";

bool InYears(LocalTime time)
{
    return time >= MakeLocalTime(1, 1, 1) && time < MakeLocalTime(9999, 12, 31) + std::chrono::days { 1 };
}

// Two days' margin beyond the clock's years: no zone's offset is larger, and
// the zone's conversion is not asked about times far outside them.
constexpr Instant FirstInstant { std::chrono::sys_days { std::chrono::year { 1 } / 1 / 1 } };
constexpr Instant EndInstant { std::chrono::sys_days { std::chrono::year { 10000 } / 1 / 1 } };
constexpr std::chrono::days Margin { 2 };

// Far enough inside the years, no offset can move the local time out of
// them: the zone need not be asked, which spares the frames that move the
// clock a look-up of the device's zone each.
constexpr bool WellInsideYears(Instant instant)
{
    return instant >= FirstInstant + Margin && instant < EndInstant - Margin;
}

// The clock reads only the years its tick count and saved times hold.
Instant Checked(const TimeZone& zone, Instant instant)
{
    if (WellInsideYears(instant)) {
        return instant;
    }
    if (instant < FirstInstant - Margin || instant >= EndInstant + Margin || !InYears(zone.ToLocal(instant))) {
        throw std::out_of_range(OutOfYears);
    }
    return instant;
}

// Every frame of a fixed clock comes here: the common case takes no call.
void MoveBy(ClockState& state, Instant from, Ticks by)
{
    // Longer than the clock's years: the sum below could overflow.
    constexpr Ticks longest = std::chrono::days { 10000 * 366 };
    if (by > longest || by < -longest) {
        throw std::out_of_range(OutOfYears);
    }
    const Instant next = from + by;
    state.fixed = WellInsideYears(next) ? next : Checked(state.zone, next);
}

Instant RealNow()
{
    return std::chrono::floor<Ticks>(std::chrono::system_clock::now());
}

} // namespace

LocalTime LocalClock::Now()
{
    return State().zone.ToLocal(NowInstant());
}

Instant LocalClock::NowInstant()
{
    const ClockState& state = State();
    return state.fixed ? *state.fixed : RealNow();
}

TimeZone LocalClock::Zone()
{
    return State().zone;
}

void LocalClock::SetTimeZone(std::string_view name)
{
    State().zone = TimeZone(std::string(name));
}

void LocalClock::SetLocalTime(LocalTime time)
{
    if (!InYears(time)) {
        throw std::out_of_range(OutOfYears);
    }
    State().fixed = Checked(State().zone, State().zone.ToInstant(time));
}

void LocalClock::SetInstant(Instant instant)
{
    State().fixed = Checked(State().zone, instant);
}

void LocalClock::Advance(Ticks by)
{
    ClockState& state = State();
    MoveBy(state, state.fixed ? *state.fixed : RealNow(), by);
}

void LocalClock::AdvanceIfFixed(Ticks by)
{
    ClockState& state = State();
    if (state.fixed) {
        MoveBy(state, *state.fixed, by);
    }
}

void LocalClock::UseRealTime()
{
    State().fixed.reset();
}

bool LocalClock::IsFixed()
{
    return State().fixed.has_value();
}

} // namespace host

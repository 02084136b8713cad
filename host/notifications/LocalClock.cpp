#include "host/notifications/LocalClock.h"

#include "host/engine/ProcessState.h"

#include <optional>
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
    State().fixed = State().zone.ToInstant(time);
}

void LocalClock::SetInstant(Instant instant)
{
    State().fixed = instant;
}

void LocalClock::Advance(Ticks by)
{
    State().fixed = NowInstant() + by;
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

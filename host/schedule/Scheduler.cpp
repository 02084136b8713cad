#include "host/schedule/Scheduler.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"

#include <algorithm>

namespace host {

namespace {

constexpr double TimeEpsilon = 1e-9;

std::unique_ptr<Scheduler>& DefaultScheduler()
{
    static std::unique_ptr<Scheduler> scheduler;
    return scheduler;
}

const ResetRegistration reset { [] { DefaultScheduler().reset(); } };

void Suspend(detail::RoutineState& state, detail::WaitKind kind)
{
    state.wait = kind;
    state.suspendFrame = Engine::FrameCount();
}

} // namespace

bool RoutineHandle::IsRunning() const
{
    auto state = _state.lock();
    return state && state->wait != detail::WaitKind::Done && !state->killed;
}

std::suspend_always Routine::promise_type::final_suspend() noexcept
{
    state->wait = detail::WaitKind::Done;
    return {};
}

void Routine::promise_type::unhandled_exception() noexcept
{
    try {
        throw;
    } catch (const std::exception& error) {
        Log::Error(std::string("Exception in routine: ") + error.what());
    } catch (...) {
        Log::Error("Exception in routine");
    }
}

Routine::promise_type::Wait Routine::promise_type::await_transform(WaitForSeconds wait)
{
    state->wakeTime = Engine::Time() + wait.seconds;
    Suspend(*state, detail::WaitKind::Seconds);
    return Wait { false };
}

Routine::promise_type::Wait Routine::promise_type::await_transform(WaitForOneFrame /*wait*/)
{
    state->wakeFrame = Engine::FrameCount() + 1;
    Suspend(*state, detail::WaitKind::Frame);
    return Wait { false };
}

Routine::promise_type::Wait Routine::promise_type::await_transform(RoutineHandle handle)
{
    if (!handle.IsRunning()) {
        return Wait { true };
    }
    state->waitOn = handle._state;
    Suspend(*state, detail::WaitKind::Routine);
    return Wait { false };
}

Routine::promise_type::Wait Routine::promise_type::await_transform(Routine&& routine)
{
    const bool slow = state->slow;
    return await_transform(
        state->scheduler->RunRoutine(std::move(routine), slow ? Segment::SlowUpdate : Segment::Update));
}

Scheduler::Scheduler()
{
    _regularHook = Engine::AddFrameHook(FramePhase::Regular, [this] { Tick(Segment::Update); });
    _slowHook = Engine::AddFrameHook(FramePhase::Slow, [this] { Tick(Segment::SlowUpdate); });
}

Scheduler::~Scheduler()
{
    Engine::RemoveFrameHook(_regularHook);
    Engine::RemoveFrameHook(_slowHook);
    KillAll();
}

Scheduler& Scheduler::Default()
{
    auto& scheduler = DefaultScheduler();
    if (!scheduler) {
        scheduler = std::make_unique<Scheduler>();
    }
    return *scheduler;
}

RoutineHandle Scheduler::RunRoutine(Routine routine, Segment segment)
{
    auto state = std::make_shared<detail::RoutineState>();
    state->handle = routine.Release();
    state->scheduler = this;
    state->slow = segment == Segment::SlowUpdate;
    if (!state->handle) {
        state->wait = detail::WaitKind::Done;
        return RoutineHandle(state);
    }
    state->handle.promise().state = state.get();
    _routines.push_back(state);
    RoutineHandle handle(state);
    Resume(state);
    return handle;
}

void Scheduler::Resume(const std::shared_ptr<detail::RoutineState>& state)
{
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->killed || state->handle.done()) {
        state->wait = detail::WaitKind::Done;
        state->handle.destroy();
        state->handle = {};
    }
}

void Scheduler::Kill(const RoutineHandle& handle)
{
    auto state = handle._state.lock();
    if (!state || state->wait == detail::WaitKind::Done || state->killed) {
        return;
    }
    state->killed = true;
    if (state->running) {
        return; // Resume destroys it once it suspends
    }
    state->wait = detail::WaitKind::Done;
    auto frame = std::exchange(state->handle, {});
    frame.destroy();
}

void Scheduler::KillAll()
{
    auto routines = _routines;
    for (auto& state : routines) {
        Kill(RoutineHandle(state));
    }
    if (!_ticking) {
        _routines.clear();
    }
}

std::size_t Scheduler::RunningCount() const
{
    return static_cast<std::size_t>(std::count_if(_routines.begin(), _routines.end(),
        [](const auto& state) { return state->wait != detail::WaitKind::Done && !state->killed; }));
}

bool Scheduler::IsReady(const detail::RoutineState& state)
{
    if (Engine::FrameCount() <= state.suspendFrame) {
        return false;
    }
    switch (state.wait) {
    case detail::WaitKind::Seconds:
        return Engine::Time() + TimeEpsilon >= state.wakeTime;
    case detail::WaitKind::Frame:
        return Engine::FrameCount() >= state.wakeFrame;
    case detail::WaitKind::Routine: {
        auto other = state.waitOn.lock();
        return !other || other->wait == detail::WaitKind::Done || other->killed;
    }
    case detail::WaitKind::None:
        return true;
    case detail::WaitKind::Done:
        return false;
    }
    return false;
}

void Scheduler::Tick(Segment segment)
{
    const bool slow = segment == Segment::SlowUpdate;
    // Routines started during this tick wait for the next one; states stay
    // in the list until the tick ends, so an index walk is safe.
    _ticking = true;
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count && i < _routines.size(); ++i) {
        detail::RoutineState& state = *_routines[i];
        if (state.slow != slow || state.killed || !IsReady(state)) {
            continue;
        }
        auto keep = _routines[i];
        Resume(keep);
    }
    _ticking = false;
    std::erase_if(_routines, [](const auto& state) { return state->wait == detail::WaitKind::Done; });
}

} // namespace host

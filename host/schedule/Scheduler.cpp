/*
 * Runs coroutines step by step from the engine's frame hooks. RunRoutine takes over a routine's
 * frame, lists it and runs its first step at once; a co_await that suspends records in the
 * RoutineState what the routine waits for, and CopyWait condenses that into the list entry. Tick
 * walks the entries of one segment, resumes those that are due and keeps the earliest next due
 * point in _quiet, so that later ticks can skip the walk. During a tick, ended and killed routines
 * stay listed because the walk goes by index; SweepDone removes them afterwards.
 */
#include "host/schedule/Scheduler.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"
#include "host/schedule/Cancellation.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace host {

namespace {

// Tick adds this to the time, so that a wake time which rounding pushed just above the frame's
// time is still due: 0.1 + 0.2 gives 0.30000000000000004, which a time of 0.3 alone would not
// reach.
constexpr double TimeEpsilon = 1e-9;

std::unique_ptr<Scheduler>& DefaultScheduler()
{
    static std::unique_ptr<Scheduler> scheduler;
    return scheduler;
}

// Destroying the shared scheduler removes its hooks and kills its routines; the next call to
// Default builds a new one.
const ResetRegistration reset { [] { DefaultScheduler().reset(); } };

void Suspend(detail::RoutineState& state, detail::WaitKind kind)
{
    state.wait = kind;
    // CopyWait counts from this frame and makes the routine due in the next one at the earliest,
    // so even a wait of zero seconds does not end in the frame it began.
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
    // The coroutine stays suspended at its end instead of freeing itself, so that Resume can still
    // ask done() and destroy the frame.
    state->wait = detail::WaitKind::Done;
    return {};
}

void Routine::promise_type::unhandled_exception() noexcept
{
    // Logging allocates, so it can fail too; either failure ends the routine
    // and goes on to Resume instead of ending the process here.
    try {
        try {
            throw;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& error) {
            Log::Error(std::string("Exception in routine: ") + error.what());
        } catch (...) {
            Log::Error("Exception in routine");
        }
    } catch (...) {
        state->fatal = std::current_exception();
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

Routine::promise_type::Wait Routine::promise_type::await_transform(detail::WaitWatching wait)
{
    state->wakeTime = wait.wakeTime;
    state->wakeFrame = wait.wakeFrame;
    state->watched[0] = wait.first;
    state->watched[1] = wait.second;
    Suspend(*state, detail::WaitKind::Watch);
    return Wait { false };
}

Routine::promise_type::Wait Routine::promise_type::await_transform(const RoutineHandle& handle)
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
    // The awaited routine runs its first step inside this call, in the same segment as the
    // awaiting one. If it ends there, the awaiting routine goes on without suspending.
    return await_transform(
        state->scheduler->RunRoutine(std::move(routine), slow ? Segment::SlowUpdate : Segment::Update));
}

Scheduler::Scheduler()
{
    // A component's scheduler often has nothing to run for many frames.
    _regularHook = Engine::AddFrameHook(FramePhase::Regular, [this] {
        if (!_routines.empty()) {
            Tick(Segment::Update);
        }
    });
    _slowHook = Engine::AddFrameHook(FramePhase::Slow, [this] {
        if (!_routines.empty()) {
            Tick(Segment::SlowUpdate);
        }
    });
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
    const std::size_t index = _routines.size();
    Entry entry;
    entry.state = state;
    entry.slow = state->slow;
    // Listed before its first step, so that a KillAll made during that step reaches it too.
    _routines.push_back(std::move(entry));
    MarkListChanged();
    RoutineHandle handle(state);
    // Unless the first step killed every routine.
    auto copyWait = [&] {
        // Outside a tick KillAll empties the list, and routines started after that may have taken
        // this index, hence the comparison of the state as well.
        if (index < _routines.size() && _routines[index].state == state) {
            _routines[index].CopyWait();
        }
    };
    try {
        Resume(state);
    } catch (...) {
        // Out of memory: the list must still read the routine as ended.
        copyWait();
        throw;
    }
    copyWait();
    return handle;
}

void Scheduler::Resume(const std::shared_ptr<detail::RoutineState>& state)
{
    state->running = true;
    state->handle.resume();
    state->running = false;
    // A kill that came during the step left the frame for this point, since a coroutine must be
    // suspended when it is destroyed. The handle is cleared afterwards so that ~RoutineState does
    // not destroy the frame a second time.
    if (state->killed || state->handle.done()) {
        state->scheduler->_anyDone = true;
        state->wait = detail::WaitKind::Done;
        state->handle.destroy();
        state->handle = {};
    }
    if (state->fatal) {
        std::rethrow_exception(std::exchange(state->fatal, nullptr));
    }
}

void Scheduler::Kill(const RoutineHandle& handle)
{
    auto state = handle._state.lock();
    if (!state || state->wait == detail::WaitKind::Done || state->killed) {
        return;
    }
    state->killed = true;
    state->scheduler->_anyDone = true;
    if (state->running) {
        return; // Resume destroys it once it suspends
    }
    state->wait = detail::WaitKind::Done;
    // Emptied before the destroy, because destructors of the routine's locals may call back into
    // the scheduler; they then find the routine already ended.
    auto frame = std::exchange(state->handle, {});
    frame.destroy();
}

void Scheduler::KillAll()
{
    // A copy, since destroying a frame runs destructors that may start routines and so move
    // _routines.
    std::vector<std::shared_ptr<detail::RoutineState>> states;
    states.reserve(_routines.size());
    for (const auto& entry : _routines) {
        states.push_back(entry.state);
    }
    for (auto& state : states) {
        Kill(RoutineHandle(state));
    }
    if (!_ticking) {
        _routines.clear();
    }
}

std::size_t Scheduler::RunningCount() const
{
    return static_cast<std::size_t>(std::count_if(_routines.begin(), _routines.end(),
        [](const Entry& entry) { return entry.state->wait != detail::WaitKind::Done && !entry.state->killed; }));
}

void Scheduler::Entry::CopyWait()
{
    const detail::RoutineState& current = *state;
    dueFrame = current.suspendFrame + 1;
    dueTime = -std::numeric_limits<double>::infinity();
    test = Test::Due;
    watched[0] = nullptr;
    watched[1] = nullptr;
    switch (current.wait) {
    case detail::WaitKind::None:
        break;
    case detail::WaitKind::Seconds:
        dueTime = current.wakeTime;
        break;
    case detail::WaitKind::Frame:
        dueFrame = std::max(dueFrame, current.wakeFrame);
        break;
    case detail::WaitKind::Watch:
        if (current.wakeFrame > 0) {
            test = Test::Other;
            dueTime = std::numeric_limits<double>::infinity();
        } else {
            test = Test::Watch;
            dueTime = current.wakeTime;
            watched[0] = current.watched[0];
            watched[1] = current.watched[1];
        }
        break;
    case detail::WaitKind::Routine:
        test = Test::Other;
        dueTime = std::numeric_limits<double>::infinity();
        break;
    case detail::WaitKind::Done:
        dueFrame = std::numeric_limits<int64_t>::max();
        dueTime = std::numeric_limits<double>::infinity();
        break;
    }
}

// TestAll asks this only for entries marked Test::Other. Plain time and frame waits are settled by
// the entry's own bounds, so they give false here.
bool Scheduler::IsReady(const detail::RoutineState& state, int64_t frame, double time)
{
    switch (state.wait) {
    case detail::WaitKind::Routine: {
        auto other = state.waitOn.lock();
        return !other || other->wait == detail::WaitKind::Done || other->killed;
    }
    case detail::WaitKind::Watch: {
        if (state.wakeFrame > 0 ? frame >= state.wakeFrame : time >= state.wakeTime) {
            return true;
        }
        const auto& watched = state.watched;
        return (watched[0] != nullptr && *watched[0]) || (watched[1] != nullptr && *watched[1]);
    }
    case detail::WaitKind::None:
    case detail::WaitKind::Seconds:
    case detail::WaitKind::Frame:
    case detail::WaitKind::Done:
        break;
    }
    return false;
}

void Scheduler::Tick(Segment segment)
{
    const bool slow = segment == Segment::SlowUpdate;
    const int64_t frame = Engine::FrameCount();
    const double time = Engine::Time() + TimeEpsilon;
    // Read before the walk, so that a flag set by a routine during it moves the counter away from
    // the value kept in _quiet.
    const std::uint64_t flagSets = detail::watchedFlagSets.load(std::memory_order_relaxed);
    // Most frames have no routine due: none is visited then.
    if (!_quiet[slow ? 1 : 0].Holds(frame, time, flagSets)) {
        TestAll(slow, frame, time, flagSets);
    }
    if (_anyDone) {
        SweepDone();
    }
}

void Scheduler::SweepDone()
{
    _anyDone = false;
    std::erase_if(_routines, [](const Entry& entry) { return entry.state->wait == detail::WaitKind::Done; });
}

void Scheduler::TestAll(bool slow, int64_t frame, double time, std::uint64_t flagSets)
{
    // Routines started during this tick wait for the next one; states stay
    // in the list until the tick ends (the list only grows meanwhile), so an
    // index walk up to the first count is safe.
    _ticking = true;
    Quiet quiet { std::numeric_limits<int64_t>::max(), std::numeric_limits<double>::infinity(), flagSets, false };
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& entry = _routines[i];
        if (entry.slow != slow) {
            continue;
        }
        if (frame >= entry.dueFrame) {
            bool due = time >= entry.dueTime;
            if (!due && entry.test == Test::Watch) {
                due = (entry.watched[0] != nullptr && *entry.watched[0])
                    || (entry.watched[1] != nullptr && *entry.watched[1]);
            } else if (!due && entry.test == Test::Other) {
                due = IsReady(*entry.state, frame, time);
            }
            // A routine resumed earlier in this walk may have killed this one, whose entry can
            // still read as due although its frame is gone.
            if (due && !entry.state->killed) {
                ResumeEntry(i);
            }
        }
        // Its wait from now on; resuming may have moved the list.
        const Entry& waiting = _routines[i];
        // The two minimums may come from different entries, so the record can be too early but not
        // too late: dueFrame 8 with dueTime 10.5 and dueFrame 9 with dueTime 10.2 give frame 8 and
        // time 10.2. A Test::Other wait has no end that can be foreseen here, so it marks the
        // record stale.
        quiet.frame = std::min(quiet.frame, waiting.dueFrame);
        quiet.time = std::min(quiet.time, waiting.dueTime);
        quiet.stale = quiet.stale || waiting.test == Test::Other;
    }
    _ticking = false;
    _quiet[slow ? 1 : 0] = quiet;
    // Routines added during the walk are not counted in quiet, and the assignment above overwrote
    // the stale mark that RunRoutine made in this segment's record.
    if (_routines.size() != count) {
        MarkListChanged();
    }
}

void Scheduler::MarkListChanged()
{
    _quiet[0].stale = true;
    _quiet[1].stale = true;
}

void Scheduler::ResumeEntry(std::size_t index)
{
    // Resume takes a reference, and one into the list would dangle if the step made the list grow.
    auto keep = _routines[index].state;
    try {
        Resume(keep);
    } catch (...) {
        // Out of memory: the list reads the routine as ended, and the next
        // tick sweeps it.
        _routines[index].CopyWait();
        // The exception skips the end of TestAll, which would have cleared this; left set, it
        // would keep KillAll from emptying the list.
        _ticking = false;
        MarkListChanged();
        throw;
    }
    // Routines it started may have moved the list.
    _routines[index].CopyWait();
}

} // namespace host

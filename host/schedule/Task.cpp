#include "host/schedule/Task.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/schedule/Scheduler.h"

#include <deque>

namespace host {

namespace detail {

namespace {

struct Trampoline {
    std::deque<std::coroutine_handle<>> queue;
    bool running = false;
};

thread_local Trampoline trampoline;

} // namespace

void ResumeOnTrampoline(std::coroutine_handle<> handle)
{
    trampoline.queue.push_back(handle);
    if (trampoline.running) {
        return;
    }
    trampoline.running = true;
    while (!trampoline.queue.empty()) {
        auto next = trampoline.queue.front();
        trampoline.queue.pop_front();
        next.resume();
    }
    trampoline.running = false;
}

void Abandon(TaskPromiseBase* promise)
{
    promise->orphaned = true;
    if (promise->detached) {
        promise->self.destroy();
        return;
    }
    if (promise->continuationPromise != nullptr) {
        Abandon(promise->continuationPromise);
    }
}

void LogUnobservedError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        Log::Error(std::string("Unobserved task error: ") + caught.what());
    } catch (...) {
        Log::Error("Unobserved task error");
    }
}

namespace {

// Frees the awaiting task if the wait is killed before it fires (the
// scheduler went away).
struct AbandonGuard {
    std::shared_ptr<TimedWaitState> state;
    ~AbandonGuard()
    {
        if (!state->fired && !state->awaiterGone) {
            state->fired = true;
            Abandon(state->waiter.promise);
        }
    }
};

Routine WaitRoutine(std::shared_ptr<TimedWaitState> state, double wakeTime, int64_t wakeFrame, CancellationToken token)
{
    AbandonGuard guard { state };
    // Ends in the first frame after this one in which the wait is due, the
    // token is cancelled or the awaiting task is gone.
    co_await WaitWatching { wakeTime, wakeFrame, &state->awaiterGone, CancellationFlag(token) };
    if (state->awaiterGone) {
        co_return;
    }
    state->canceled = token.IsCancellationRequested();
    state->fired = true;
    ResumeOnTrampoline(state->waiter.handle);
}

} // namespace

void FrameWaitAwaiter::Start(Waiter waiter)
{
    state = std::make_shared<TimedWaitState>();
    state->waiter = waiter;
    const double wakeTime = Engine::Time() + seconds;
    const int64_t wakeFrame = byFrames ? Engine::FrameCount() + std::max(1, frames) : 0;
    Scheduler::Default().RunRoutine(WaitRoutine(state, wakeTime, wakeFrame, token));
}

} // namespace detail

// Named awaiters: g++ 12 destroys a temporary awaiter twice.
Task<void> Delay(double seconds, CancellationToken token)
{
    detail::FrameWaitAwaiter awaiter(seconds, 0, false, std::move(token));
    co_await awaiter;
}

Task<void> NextFrame(int frames, CancellationToken token)
{
    detail::FrameWaitAwaiter awaiter(0, frames, true, std::move(token));
    co_await awaiter;
}

} // namespace host

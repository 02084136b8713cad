/*
 * Runs an action after a delay, counted in seconds or frames. The F methods are the coroutines
 * that wait and then call the action; the others start one on the default scheduler, and just the
 * frame-count variant returns a handle for Stop.
 */
#include "src/core/TimingHelper.h"

#include <algorithm>

namespace prankcall {

void TimingHelper::Stop(const host::RoutineHandle& handle)
{
    host::Scheduler::Default().Kill(handle);
}

void TimingHelper::WaitThenInvoke(float seconds, std::function<void()> onFinish)
{
    host::Scheduler::Default().RunRoutine(WaitThenInvokeF(seconds, std::move(onFinish)));
}

host::Routine TimingHelper::WaitThenInvokeF(float seconds, std::function<void()> onFinish)
{
    co_await host::WaitForSeconds { seconds };
    onFinish();
}

host::RoutineHandle TimingHelper::WaitSomeFramesThenInvoke(int delayFrames, std::function<void()> onFinish)
{
    return host::Scheduler::Default().RunRoutine(WaitFramesThenInvokeF(delayFrames, std::move(onFinish)));
}

void TimingHelper::WaitNextFrameThenInvoke(std::function<void()> onFinish)
{
    host::Scheduler::Default().RunRoutine(WaitNextFrameThenInvokeF(std::move(onFinish)));
}

host::Routine TimingHelper::WaitFramesThenInvokeF(int numberOfFrames, std::function<void()> onFinish)
{
    // A zero or negative count skips the loop, so the action runs without waiting for a frame; 2
    // waits for two frames.
    int remaining = std::max(0, numberOfFrames);
    while (remaining > 0) {
        co_await host::WaitForOneFrame {};
        --remaining;
    }
    onFinish();
}

host::Routine TimingHelper::WaitNextFrameThenInvokeF(std::function<void()> onFinish)
{
    co_await host::WaitForOneFrame {};
    onFinish();
}

} // namespace prankcall

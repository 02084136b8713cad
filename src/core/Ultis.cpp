/*
 * Forwards each call to the TimingHelper method of the same name, so delays, frame counts and
 * handles behave as they do there.
 */
#include "src/core/Ultis.h"

#include "src/core/TimingHelper.h"

namespace prankcall::utils {

void Ultis::Stop(const host::RoutineHandle& handle)
{
    TimingHelper::Stop(handle);
}

void Ultis::WaitThenInvoke(float seconds, std::function<void()> onFinish)
{
    TimingHelper::WaitThenInvoke(seconds, std::move(onFinish));
}

// A plain function, not a coroutine: it passes on TimingHelper's routine without giving it to the
// scheduler, which is left to the caller.
host::Routine Ultis::WaitThenInvokeF(float seconds, std::function<void()> onFinish)
{
    return TimingHelper::WaitThenInvokeF(seconds, std::move(onFinish));
}

// The handle comes from TimingHelper unchanged, so either class's Stop accepts it.
host::RoutineHandle Ultis::WaitSomeFramesThenInvoke(int delayFrames, std::function<void()> onFinish)
{
    return TimingHelper::WaitSomeFramesThenInvoke(delayFrames, std::move(onFinish));
}

void Ultis::WaitNextFrameThenInvoke(std::function<void()> onFinish)
{
    TimingHelper::WaitNextFrameThenInvoke(std::move(onFinish));
}

host::Routine Ultis::WaitFramesThenInvokeF(int numberOfFrames, std::function<void()> onFinish)
{
    return TimingHelper::WaitFramesThenInvokeF(numberOfFrames, std::move(onFinish));
}

host::Routine Ultis::WaitNextFrameThenInvokeF(std::function<void()> onFinish)
{
    return TimingHelper::WaitNextFrameThenInvokeF(std::move(onFinish));
}

} // namespace prankcall::utils

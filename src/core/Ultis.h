#pragma once

#include "host/schedule/Scheduler.h"

#include <functional>

namespace prankcall::utils {

// A second copy of TimingHelper's delayed calls under an older name. Nothing
// calls it; it answers exactly as TimingHelper does, which it hands every
// call to.
class Ultis {
public:
    static void Stop(const host::RoutineHandle& handle);
    static void WaitThenInvoke(float seconds, std::function<void()> onFinish);
    static host::Routine WaitThenInvokeF(float seconds, std::function<void()> onFinish);
    static host::RoutineHandle WaitSomeFramesThenInvoke(int delayFrames, std::function<void()> onFinish);
    static void WaitNextFrameThenInvoke(std::function<void()> onFinish);
    static host::Routine WaitFramesThenInvokeF(int numberOfFrames, std::function<void()> onFinish);
    static host::Routine WaitNextFrameThenInvokeF(std::function<void()> onFinish);
};

} // namespace prankcall::utils

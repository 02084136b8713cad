#pragma once

#include "host/schedule/Scheduler.h"

#include <functional>

namespace prankcall {

// Delayed calls on the frame scheduler's default instance. The calls do not
// check `onFinish`: an empty action fails when it is due, inside the routine.
class TimingHelper {
public:
    static void Stop(const host::RoutineHandle& handle);
    static void WaitThenInvoke(float seconds, std::function<void()> onFinish);
    static host::Routine WaitThenInvokeF(float seconds, std::function<void()> onFinish);
    static host::RoutineHandle WaitSomeFramesThenInvoke(int delayFrames, std::function<void()> onFinish);
    static void WaitNextFrameThenInvoke(std::function<void()> onFinish);
    static host::Routine WaitFramesThenInvokeF(int numberOfFrames, std::function<void()> onFinish);
    static host::Routine WaitNextFrameThenInvokeF(std::function<void()> onFinish);
};

} // namespace prankcall

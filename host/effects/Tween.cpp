/*
 * Changes an object's scale or anchored x over time with coroutines on the default scheduler. Each
 * one reads Engine::Time() again every frame and works out its value from the time since its
 * start, so frame length does not add up as drift. ScaleLoop also enters its handle and target in
 * a process-wide list, which KillAll and RunningCount search by object.
 */
#include "host/effects/Tween.h"

#include "host/engine/Engine.h"
#include "host/engine/ProcessState.h"

#include <algorithm>
#include <vector>

namespace host {

namespace {

struct RunningTween {
    Ref<GameObject> target;
    RoutineHandle routine;
};

std::vector<RunningTween>& Running()
{
    static std::vector<RunningTween> running;
    return running;
}

const ResetRegistration reset { [] { Running().clear(); } };

// Drops the entries of tweens that ended or whose target is gone.
void Prune()
{
    // A routine that ends does not leave the list by itself, so the list is swept before each
    // insert and count and after a KillAll.
    std::erase_if(Running(), [](const RunningTween& tween) { return !tween.target || !tween.routine.IsRunning(); });
}

Vector3 Lerp(Vector3 a, Vector3 b, float t)
{
    return { a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t };
}

Routine Loop(Ref<GameObject> target, Vector3 to, float duration, float delay)
{
    if (delay > 0) {
        co_await WaitForSeconds { delay };
    }
    // The object may have been destroyed during the delay.
    if (!target) {
        co_return;
    }
    // Read after the delay, so the loop swings from the scale the object has at that moment.
    const Vector3 from = target->Rect().localScale;
    const double start = Engine::Time();
    while (auto* object = target.Get()) {
        // With a duration of 0 or less the phase stays 0 and the scale stays at `from`.
        const double phase = duration > 0 ? (Engine::Time() - start) / duration : 0;
        const auto cycle = static_cast<long long>(phase);
        float t = static_cast<float>(phase - static_cast<double>(cycle));
        // Odd cycles run backwards. With duration 2, at 2.5 seconds the phase is 1.25, cycle 1,
        // and t turns from 0.25 into 0.75, on the way back.
        if (cycle % 2 == 1) {
            t = 1 - t;
        }
        object->Rect().localScale = Lerp(from, to, std::clamp(t, 0.0F, 1.0F));
        co_await WaitForOneFrame {};
    }
}

Routine MoveX(Ref<GameObject> target, float from, float to, float duration)
{
    const double start = Engine::Time();
    while (auto* object = target.Get()) {
        const double elapsed = Engine::Time() - start;
        // Tested before the division below, and lands exactly on `to` even when the last frame
        // overshoots the duration.
        if (duration <= 0 || elapsed >= duration) {
            object->Rect().anchoredPosition.x = to;
            co_return;
        }
        const auto t = static_cast<float>(elapsed / duration);
        object->Rect().anchoredPosition.x = from + (to - from) * t;
        co_await WaitForOneFrame {};
    }
}

} // namespace

RoutineHandle Tween::AnchorPosX(GameObject& target, float to, float duration)
{
    return Scheduler::Default().RunRoutine(
        MoveX(Ref<GameObject>(target), target.Rect().anchoredPosition.x, to, duration));
}

RoutineHandle Tween::ScaleLoop(GameObject& target, Vector3 to, float duration, float delay)
{
    Prune();
    RoutineHandle handle = Scheduler::Default().RunRoutine(Loop(Ref<GameObject>(target), to, duration, delay));
    Running().push_back({ Ref<GameObject>(target), handle });
    return handle;
}

void Tween::Kill(const RoutineHandle& tween)
{
    Scheduler::Default().Kill(tween);
}

void Tween::KillAll(const GameObject& target)
{
    // The handles are copied out first, so no iteration over the list is in progress while Kill
    // runs.
    std::vector<RoutineHandle> doomed;
    for (const RunningTween& tween : Running()) {
        if (tween.target.Get() == &target) {
            doomed.push_back(tween.routine);
        }
    }
    for (const RoutineHandle& routine : doomed) {
        Scheduler::Default().Kill(routine);
    }
    Prune();
}

int Tween::RunningCount(const GameObject& target)
{
    Prune();
    return static_cast<int>(std::count_if(Running().begin(), Running().end(),
        [&target](const RunningTween& tween) { return tween.target.Get() == &target; }));
}

} // namespace host

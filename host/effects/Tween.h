#pragma once

#include "host/engine/GameObject.h"
#include "host/engine/Math.h"
#include "host/schedule/Scheduler.h"

namespace host {

// Tweens of a scene object's rectangle on the frame loop.
class Tween {
public:
    // Scales from the current scale to `to` and back, forever, after `delay`.
    static RoutineHandle ScaleLoop(GameObject& target, Vector3 to, float duration, float delay = 0);
    static void Kill(const RoutineHandle& tween);
};

} // namespace host

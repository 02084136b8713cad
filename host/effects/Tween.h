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
    // Moves the anchored x position from where it is to `to` over `duration`
    // seconds, linearly; a duration of 0 or less lands at once. Ends with the
    // object.
    static RoutineHandle AnchorPosX(GameObject& target, float to, float duration);
    static void Kill(const RoutineHandle& tween);
    // Kills every tween running on `target` where it stands, without
    // completing it: the target keeps the scale it had reached.
    static void KillAll(const GameObject& target);
    // Tweens running on `target`, a waiting start delay included.
    static int RunningCount(const GameObject& target);
};

} // namespace host

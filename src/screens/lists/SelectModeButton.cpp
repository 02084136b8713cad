/*
 * Loops a scale tween while enabled and kills the object's tweens on disable, so re-enabling does
 * not stack loops.
 */
#include "src/screens/lists/SelectModeButton.h"

#include "host/effects/Tween.h"
#include "host/engine/GameObject.h"

namespace prankcall {

void SelectModeButton::OnEnable()
{
    host::Tween::ScaleLoop(GetGameObject(), { PULSE_SCALE, PULSE_SCALE, 1.0F }, PULSE_DURATION, PULSE_DELAY);
}

void SelectModeButton::OnDisable()
{
    host::Tween::KillAll(GetGameObject());
}

} // namespace prankcall

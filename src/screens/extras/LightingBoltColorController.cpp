/*
 * Forwards a colour to the glow tint of the referenced lightning bolt, the single property it
 * changes.
 */
#include "src/screens/extras/LightingBoltColorController.h"

#include "host/effects/ParticleSystem.h"

namespace prankcall {

void LightingBoltColorController::SetColor(host::Color color)
{
    if (host::LightningBolt* bolt = _lightningBoltScript.Get()) {
        bolt->GlowTintColor = color;
    }
}

} // namespace prankcall

/*
 * Gives one start colour to the component's particle systems, passing over references whose system
 * no longer exists.
 */
#include "src/screens/extras/MuzzleColorController.h"

#include "host/effects/ParticleSystem.h"

namespace prankcall {

void MuzzleColorController::SetColor(host::Color color)
{
    for (const auto& field : _particleSystems) {
        if (host::ParticleSystem* particles = field.Get()) {
            particles->main.startColor = host::MinMaxGradient(color);
        }
    }
}

} // namespace prankcall

#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "src/screens/extras/IColorController.h"

#include <vector>

namespace host {
class ParticleSystem;
} // namespace host

namespace prankcall {

// Gives particle systems one start colour.
class MuzzleColorController : public host::Component, public IColorController {
public:
    std::vector<host::Ref<host::ParticleSystem>> _particleSystems;

    // Every live system, in order, starts its particles in the colour.
    void SetColor(host::Color color) override;
};

} // namespace prankcall

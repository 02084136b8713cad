#pragma once

#include "host/engine/Component.h"
#include "host/ui/Color.h"

namespace host {

// A colour over a particle's life; only the constant form, one colour throughout.
struct MinMaxGradient {
    MinMaxGradient() = default;
    explicit MinMaxGradient(Color constant)
        : color(constant)
    {
    }

    Color color;
};

// Stands in for a particle system: only the settings that the app changes.
class ParticleSystem : public Component {
public:
    struct MainModule {
        // The colour particles are born with.
        MinMaxGradient startColor;
    };

    MainModule main;
};

// Stands in for a lightning-bolt effect: the tint of its glow.
class LightningBolt : public Component {
public:
    Color GlowTintColor;
};

} // namespace host

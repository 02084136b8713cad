#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "src/screens/extras/IColorController.h"

namespace host {
class LightningBolt;
} // namespace host

namespace prankcall {

// Tints the glow of a lightning-bolt effect.
class LightingBoltColorController : public host::Component, public IColorController {
public:
    host::Ref<host::LightningBolt> _lightningBoltScript;

    // Without an effect nothing changes.
    void SetColor(host::Color color) override;
};

} // namespace prankcall

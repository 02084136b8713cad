#pragma once

#include "host/engine/Component.h"

namespace prankcall {

// The slow pulse of a home-screen mode button: it runs while the button's
// object is enabled and stops where it stands when it is disabled.
class SelectModeButton : public host::Component {
public:
    static constexpr float PULSE_SCALE = 1.1F;
    static constexpr float PULSE_DURATION = 3.0F;
    static constexpr float PULSE_DELAY = 1.1F;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace prankcall

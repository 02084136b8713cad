#pragma once

#include "host/engine/Component.h"
#include "host/engine/Math.h"

namespace prankcall {

// Scales its object between a 16:9 and a 23:9 look by the screen's aspect
// ratio, each time it is enabled. Portrait and landscape count the same.
class ScaleBaseOnScreenRatio : public host::Component {
public:
    static constexpr float Ratio_16_9 = 16.0F / 9.0F;
    static constexpr float Ratio_18_9 = 18.0F / 9.0F;
    static constexpr float Ratio_21_9 = 21.0F / 9.0F;
    static constexpr float Ratio_23_9 = 23.0F / 9.0F;
    static constexpr float Ratio_4_3 = 4.0F / 3.0F;

    // Editor values.
    host::Vector3 scaleAt169 { 1.0F, 1.0F, 1.0F };
    host::Vector3 scaleAt239 { 1.0F, 1.0F, 1.0F };

    // The editor's validation step: an unset 16:9 scale becomes (1, 1, 1).
    void OnValidate();

    // Where the ratio (or its inverse, below 1) lies between 16:9 and 23:9,
    // clamped to 0..1.
    static float Blend(float screenRatio);

protected:
    void OnEnable() override;
};

} // namespace prankcall

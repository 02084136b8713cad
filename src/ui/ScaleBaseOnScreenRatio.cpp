/*
 * Turns the screen ratio into a weight from 0 to 1 and mixes the two editor scales by it, axis by
 * axis.
 */
#include "src/ui/ScaleBaseOnScreenRatio.h"

#include "host/engine/GameObject.h"
#include "src/core/GameSingleton.h"

#include <algorithm>

namespace prankcall {

void ScaleBaseOnScreenRatio::OnValidate()
{
    if (scaleAt169 == host::Vector3 {}) {
        scaleAt169 = host::Vector3 { 1.0F, 1.0F, 1.0F };
    }
}

float ScaleBaseOnScreenRatio::Blend(float screenRatio)
{
    // A portrait 0.5 becomes 2.0, which gives (18 - 16) / (23 - 16), about 0.29; a 4:3 screen
    // falls below the range and gives 0.
    const float r = screenRatio < 1.0F ? 1.0F / screenRatio : screenRatio;
    return std::clamp((r - Ratio_16_9) / (Ratio_23_9 - Ratio_16_9), 0.0F, 1.0F);
}

void ScaleBaseOnScreenRatio::OnEnable()
{
    const float t = Blend(GameSingleton::Instance().ScreenRatio());
    GetGameObject().Rect().localScale = host::Vector3 {
        scaleAt169.x + (scaleAt239.x - scaleAt169.x) * t,
        scaleAt169.y + (scaleAt239.y - scaleAt169.y) * t,
        scaleAt169.z + (scaleAt239.z - scaleAt169.z) * t,
    };
}

} // namespace prankcall

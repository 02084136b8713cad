/*
 * Picks one of two editor heights by the given type and writes it to the panel's anchored y,
 * keeping the object's handle from the first call on.
 */
#include "src/ui/PositionBaseOnBannerType.h"

#include "host/engine/GameObject.h"
#include "src/core/GameConstants.h"

namespace prankcall {

void PositionBaseOnBannerType::SetTypeAndRefreshPosition(int type)
{
    if (!_rectTransform) {
        _rectTransform = host::Ref<host::GameObject>(&GetGameObject());
    }
    const int y = type == GameConstants::BANNER_TYPE ? positionBannerType : positionNativeSmallType;
    _rectTransform->Rect().anchoredPosition.y = static_cast<float>(y);
}

} // namespace prankcall

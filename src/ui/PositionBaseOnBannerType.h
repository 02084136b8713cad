#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"

namespace prankcall {

// Moves a bottom panel to the height that suits the banner kind of its screen.
class PositionBaseOnBannerType : public host::Component {
public:
    // Editor values: the anchored y with a standard banner, and with any other kind.
    int positionBannerType = 0;
    int positionNativeSmallType = 0;

    // Sets the anchored y by the banner kind; x is unchanged.
    void SetTypeAndRefreshPosition(int type);

private:
    host::Ref<host::GameObject> _rectTransform;
};

} // namespace prankcall

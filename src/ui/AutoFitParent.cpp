/*
 * Hands its own rectangle to StretchOverParent once, at start.
 */
#include "src/ui/AutoFitParent.h"

#include "host/engine/GameObject.h"
#include "host/ui/RectLayout.h"

namespace prankcall {

void AutoFitParent::Start()
{
    host::StretchOverParent(GetGameObject().Rect());
}

} // namespace prankcall

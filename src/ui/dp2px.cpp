#include "src/ui/dp2px.h"

#include "host/engine/GameObject.h"
#include "host/ui/RectLayout.h"

namespace prankcall {

void dp2px::OnValidate()
{
    if (!rectTransform) {
        rectTransform = host::Ref<host::GameObject>(&GetGameObject());
    }
    host::GameObject& object = *rectTransform;
    const float height = static_cast<float>(dpi) / 160.0F * static_cast<float>(dp);
    // The height is the size delta plus the stretch between the anchors.
    const double stretched = host::RectSize(object).height - object.Rect().sizeDelta.y;
    object.Rect().sizeDelta.y = static_cast<float>(height - stretched);
}

} // namespace prankcall

/*
 * Measures a rectangle by recursing through its parents up to the root, which is measured against
 * the screen, and can reset a rectangle to fill its parent.
 */
#include "host/ui/RectLayout.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"

namespace host {

RectExtent RectSize(const GameObject& object)
{
    RectExtent parent;
    if (const GameObject* owner = object.Parent()) {
        parent = RectSize(*owner);
    } else {
        parent = RectExtent { static_cast<double>(Screen::Width()), static_cast<double>(Screen::Height()) };
    }
    const RectTransform& rect = object.Rect();
    // With a parent 800 wide, anchors 0.25 and 0.75 and a size delta of -20, the width is -20 +
    // 0.5 * 800 = 380.
    return RectExtent {
        static_cast<double>(rect.sizeDelta.x) + static_cast<double>(rect.anchorMax.x - rect.anchorMin.x) * parent.width,
        static_cast<double>(rect.sizeDelta.y)
            + static_cast<double>(rect.anchorMax.y - rect.anchorMin.y) * parent.height,
    };
}

void StretchOverParent(RectTransform& rect)
{
    rect.anchorMin = Vector2 { 0, 0 };
    rect.anchorMax = Vector2 { 1, 1 };
    rect.pivot = Vector2 { 0.5F, 0.5F };
    rect.anchoredPosition = Vector2 { 0, 0 };
    rect.sizeDelta = Vector2 { 0, 0 };
}

} // namespace host

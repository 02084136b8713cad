#pragma once

#include "host/engine/Math.h"

namespace host {

class GameObject;

// The size in pixels of an object's rectangle: its size delta plus the part
// of the parent's size between its anchors. A root object lays out in the
// screen. Computed in double precision, so a rectangle made as large as a
// float allows stays finite.
struct RectExtent {
    double width = 0;
    double height = 0;
};

RectExtent RectSize(const GameObject& object);

// Anchors (0, 0) to (1, 1), pivot in the middle, both offsets zero: the
// rectangle covers its parent exactly.
void StretchOverParent(RectTransform& rect);

} // namespace host

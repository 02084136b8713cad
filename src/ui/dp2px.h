#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"

namespace prankcall {

// Sizes a rectangle's height from density-independent pixels, when its
// values are edited in the scene editor (never at run time).
class dp2px : public host::Component {
public:
    // Editor values.
    int dp = 0;
    int dpi = 0;
    // The object whose rectangle is sized; its own when unset.
    host::Ref<host::GameObject> rectTransform;

    // The editor's validation step: height := dpi / 160 × dp, width unchanged.
    void OnValidate();
};

} // namespace prankcall

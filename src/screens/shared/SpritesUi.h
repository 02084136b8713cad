#pragma once

#include "host/assets/Media.h"

#include <optional>

namespace prankcall {

// The normal and the seasonal picture of one button. The character list
// nests it; the call screens keep lists of the same type.
struct SpritesUi {
    std::optional<host::Sprite> spriteOld;
    std::optional<host::Sprite> spriteNew;
};

} // namespace prankcall

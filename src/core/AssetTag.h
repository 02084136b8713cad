#pragma once

#include <cstdint>

namespace prankcall {

// The groups of catalogue loads that are released together.
enum class AssetTag : int32_t {
    GlobalAsset = 0,
    GarageScene = 1,
    CallingScreen = 2,
    MessageScreen = 3,
    CallEndingScreen = 4,
    GameplayScene = 5,
};

} // namespace prankcall

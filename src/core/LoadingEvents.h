#pragma once

#include <cstdint>

namespace prankcall {

// Which data set finished loading.
enum class LoadingKey : int32_t {
    SettingData = 0,
    GunData = 1,
    BackgroundData = 2,
    // Never published.
    SceneViews = 3,
};

// Broker record: one data service has finished loading.
struct LoadingEvents {
    LoadingKey key = LoadingKey::SettingData;
};

} // namespace prankcall

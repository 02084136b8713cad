#pragma once

#include "src/data/SoundConfig.h"

namespace prankcall {

// Broker record: a character was picked, by a tile's tap or by the random
// popup's accept (which sets the root object's IsOpenFromNotification first).
struct ClickToSoundItemEvent {
    SoundConfig Config;
};

} // namespace prankcall

#pragma once

#include "host/engine/Object.h"
#include "host/messaging/HubMessage.h"
#include "src/data/SoundConfig.h"

#include <utility>

namespace prankcall {

// Hub message: a character chosen elsewhere becomes the character list's
// current pick. The list listens to it while it shows.
class ClickToCharaterItemEvent : public host::HubMessage {
public:
    ClickToCharaterItemEvent(host::Ref<host::Object> sender, prankcall::SoundConfig soundConfig)
        : HubMessage(std::move(sender))
        , SoundConfig(std::move(soundConfig))
    {
    }

    prankcall::SoundConfig SoundConfig;
};

} // namespace prankcall

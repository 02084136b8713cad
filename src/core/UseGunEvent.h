#pragma once

#include "host/messaging/HubMessage.h"
#include "src/data/SoundConfig.h"

#include <cstdint>
#include <utility>

namespace prankcall {

// Hub record: a character has been used in a call or a chat. Published
// asynchronously, so its receiver runs on the hub's worker thread.
struct UseGunEvent : host::HubMessage {
    explicit UseGunEvent(host::Ref<host::Object> sender)
        : HubMessage(std::move(sender))
    {
    }

    SoundType FakeType = SoundType::FAKECALLVIDEO;
    int32_t fakeId = 0;
};

} // namespace prankcall

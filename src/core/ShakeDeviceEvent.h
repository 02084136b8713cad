#pragma once

#include "host/messaging/HubMessage.h"

#include <utility>

namespace prankcall {

// Hub record: the native side felt the device shake.
struct ShakeDeviceEvent : host::HubMessage {
    explicit ShakeDeviceEvent(host::Ref<host::Object> sender)
        : HubMessage(std::move(sender))
    {
    }
};

} // namespace prankcall

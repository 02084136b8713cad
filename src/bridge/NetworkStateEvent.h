#pragma once

#include "host/messaging/HubMessage.h"

#include <utility>

namespace prankcall {

// The network came back (true) or was lost (false).
class NetworkStateEvent : public host::HubMessage {
public:
    explicit NetworkStateEvent(host::Ref<host::Object> sender)
        : HubMessage(std::move(sender))
    {
    }

    bool isAvailable = false;
};

} // namespace prankcall

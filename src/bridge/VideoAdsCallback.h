#pragma once

#include "host/messaging/HubMessage.h"

#include <cstdint>
#include <utility>

namespace prankcall {

// The native side reports a rewarded video's reward for a request code.
class VideoAdsCallback : public host::HubMessage {
public:
    explicit VideoAdsCallback(host::Ref<host::Object> sender)
        : HubMessage(std::move(sender))
    {
    }

    int32_t requestCode = 0;
};

} // namespace prankcall

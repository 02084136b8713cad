#pragma once

#include "host/messaging/HubMessage.h"

#include <cstdint>
#include <utility>

namespace prankcall {

// The native side reports that the interstitial of a request code has ended.
class InterAdsCallback : public host::HubMessage {
public:
    explicit InterAdsCallback(host::Ref<host::Object> sender)
        : HubMessage(std::move(sender))
    {
    }

    int32_t code = 0;
};

} // namespace prankcall

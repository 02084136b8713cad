#pragma once

#include "host/messaging/HubMessage.h"

#include <string>

namespace prankcall {

// An account or referral answer of the native side; the content is the
// callback's argument as it arrived.
class ZelvoSdkCallbackMessage : public host::GenericHubMessage<std::string> {
public:
    using GenericHubMessage::GenericHubMessage;
};

} // namespace prankcall

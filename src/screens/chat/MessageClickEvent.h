#pragma once

#include "host/messaging/HubMessage.h"

#include <utility>

namespace prankcall {

// Hub message: a reply option was tapped. The sender is the tapped item, the
// content the option's id.
class MessageClickEvent : public host::GenericHubMessage<int> {
public:
    MessageClickEvent(host::Ref<host::Object> sender, int id)
        : GenericHubMessage(std::move(sender), id)
    {
    }
};

} // namespace prankcall

#include "host/messaging/MessageBroker.h"

#include "host/engine/ProcessState.h"

namespace host {

namespace {

std::unique_ptr<MessageBroker>& DefaultBroker()
{
    static std::unique_ptr<MessageBroker> broker;
    return broker;
}

const ResetRegistration reset { [] {
    // Moved out first: receivers destroyed with it may reach Default() again.
    auto old = std::move(DefaultBroker());
    old.reset();
} };

} // namespace

MessageBroker::MessageBroker()
    : _core(std::make_shared<detail::BrokerCore>())
{
}

MessageBroker::~MessageBroker() = default;

MessageBroker& MessageBroker::Default()
{
    auto& broker = DefaultBroker();
    if (!broker) {
        broker = std::make_unique<MessageBroker>();
    }
    return *broker;
}

} // namespace host

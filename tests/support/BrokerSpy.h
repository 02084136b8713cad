#pragma once

#include "host/messaging/MessageBroker.h"
#include "host/messaging/Subscription.h"

#include <vector>

namespace testing_support {

// Keeps every record of one type that the default broker delivers while it lives.
template<class T> class BrokerSpy {
public:
    BrokerSpy()
        : _subscription(
            host::MessageBroker::Default().Receive<T>([this](const T& record) { received.push_back(record); }))
    {
    }

    std::vector<T> received;

private:
    host::Subscription _subscription;
};

} // namespace testing_support

/*
 * Helpers for the bridge tests: a real message hub, a spy that collects what the hub delivers, and
 * plain text copies of the host's trace and log for use with matchers. A spy has to exist before
 * the call under test, since it keeps only what arrives after it subscribes.
 */
#pragma once

#include "tests/support/BrokerSpy.h"

#include "host/engine/Log.h"
#include "host/engine/Trace.h"
#include "host/messaging/IMessageHub.h"
#include "host/messaging/MessageBroker.h"
#include "host/messaging/MessageHub.h"
#include "host/messaging/Subscription.h"
#include "src/core/ServiceLocator.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bridge_test {

// A fresh hub registered the way the root object registers it.
inline std::shared_ptr<host::IMessageHub> RegisterHub()
{
    auto hub = std::make_shared<host::MessageHub>();
    prankcall::ServiceLocator::Instance().Register<host::IMessageHub>(hub);
    return hub;
}

// Keeps every message of one type that the hub delivers while it lives.
template<class T> class HubSpy {
public:
    explicit HubSpy(host::IMessageHub& hub)
        : _token(hub.Subscribe<T>([this](const T& message) { received.push_back(message); }))
    {
    }

    // Declared before the token, so it exists before the subscription starts and is destroyed
    // after the token.
    std::vector<T> received;

private:
    host::SubscriptionToken _token;
};

using testing_support::BrokerSpy;

// Kinds are compared exactly and the recorded order is kept.
inline std::vector<std::string> TraceTexts(std::string_view kind)
{
    std::vector<std::string> texts;
    for (const auto& entry : host::Trace::Entries()) {
        if (entry.kind == kind) {
            texts.push_back(entry.text);
        }
    }
    return texts;
}

inline std::vector<std::string> LogTexts()
{
    std::vector<std::string> texts;
    for (const auto& line : host::Log::Lines()) {
        texts.push_back(line.text);
    }
    return texts;
}

} // namespace bridge_test

#pragma once

#include "host/messaging/HubMessage.h"
#include "host/messaging/SubscriptionToken.h"
#include "host/messaging/TypeIndex.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <type_traits>

namespace host {

namespace detail {

struct HubHandlerBase {
    explicit HubHandlerBase(std::size_t messageType)
        : type(messageType)
    {
    }
    HubHandlerBase(const HubHandlerBase&) = delete;
    HubHandlerBase& operator=(const HubHandlerBase&) = delete;
    virtual ~HubHandlerBase() = default;

    const std::size_t type;
    std::uint64_t id = 0;
    // Cleared by Unsubscribe; deliveries test it before every call.
    std::atomic<bool> active { true };
    // Calls in progress on threads other than the hub's owner; an
    // Unsubscribe waits for them. Kept under the hub's lock.
    int trackedCalls = 0;
};

template<class T> struct HubHandler final : HubHandlerBase {
    HubHandler(std::size_t messageType, std::function<void(const T&)> handler)
        : HubHandlerBase(messageType)
        , handle(std::move(handler))
    {
    }
    const std::function<void(const T&)> handle;
};

using HubHandlers = std::span<const std::shared_ptr<HubHandlerBase>>;

// Calls each active handler of the span, all made for the message's type;
// one that throws is logged and the rest still run. Typed, so that each call
// is a single indirect call.
using HubDeliver = void (*)(HubHandlers handlers, const void* message);

void LogHubHandlerError(std::exception_ptr error) noexcept;

template<class T> void DeliverTo(HubHandlers handlers, const void* message)
{
    const T& typed = *static_cast<const T*>(message);
    for (const auto& handler : handlers) {
        if (!handler->active.load(std::memory_order_acquire)) {
            continue;
        }
        try {
            static_cast<const HubHandler<T>&>(*handler).handle(typed);
        } catch (...) {
            LogHubHandlerError(std::current_exception());
        }
    }
}

} // namespace detail

// The typed publish/subscribe hub. Messages derive HubMessage and are
// delivered by their static type: a handler of a base class does not get
// messages published as a derived class. A handler that throws is logged as
// an error and the other handlers still run.
class IMessageHub {
public:
    virtual ~IMessageHub() = default;

    template<class T> SubscriptionToken Subscribe(std::function<void(const T&)> handler)
    {
        static_assert(std::is_base_of_v<HubMessage, T>, "hub messages derive host::HubMessage");
        static_assert(std::is_same_v<T, std::remove_cvref_t<T>>, "subscribe to the plain message type");
        if (!handler) {
            throw std::invalid_argument("IMessageHub::Subscribe needs a handler");
        }
        return SubscribeHandler(std::make_shared<detail::HubHandler<T>>(detail::TypeIndex<T>(), std::move(handler)));
    }

    // Ends the token's subscription; a token already ended is left alone. A
    // token of another hub or another message type is refused.
    template<class T> void Unsubscribe(SubscriptionToken& token)
    {
        if (!token.IsActive()) {
            return;
        }
        if (token.Hub() != this || token.MessageType() != detail::TypeIndex<T>()) {
            throw std::invalid_argument(
                "IMessageHub::Unsubscribe: the token is not a subscription of this hub to this message type");
        }
        token.Dispose();
    }

    // Delivers at once, on the calling thread, to the current handlers.
    template<class T> void Publish(const T& message)
    {
        static_assert(std::is_base_of_v<HubMessage, T>, "hub messages derive host::HubMessage");
        PublishMessage(detail::TypeIndex<T>(), &message, &detail::DeliverTo<T>);
    }

    // Queues the message for the hub's worker thread, which delivers queued
    // messages one at a time, in the order they were published, to the
    // handlers subscribed when it delivers.
    template<class T> void PublishAsync(T message)
    {
        static_assert(std::is_base_of_v<HubMessage, T>, "hub messages derive host::HubMessage");
        PublishMessageAsync(
            detail::TypeIndex<T>(), std::make_shared<const T>(std::move(message)), &detail::DeliverTo<T>);
    }

    // Returns once every message queued before the call, and every message
    // queued by their handlers, has been delivered. Not from a handler run by
    // the worker.
    virtual void Drain() = 0;

protected:
    virtual SubscriptionToken SubscribeHandler(std::shared_ptr<detail::HubHandlerBase> handler) = 0;
    virtual void PublishMessage(std::size_t type, const void* message, detail::HubDeliver deliver) = 0;
    virtual void PublishMessageAsync(std::size_t type, std::shared_ptr<const void> message, detail::HubDeliver deliver)
        = 0;
};

} // namespace host

#pragma once

#include "host/messaging/IMessageHub.h"

#include <cstddef>
#include <memory>

namespace host {

namespace detail {
class HubCore;
}

// The hub, with one worker thread for PublishAsync, started on the first
// asynchronous publish.
//
// Threads. Subscribe, Unsubscribe and Publish may be called from any thread,
// also from inside a delivery. Synchronous publishes on the thread that made
// the hub (the main thread) read the handler lists without a lock; other
// threads take the hub's lock.
//
// Unsubscribing. An Unsubscribe (or the token's end) made outside any hub
// delivery returns only once no call of that handler by another thread (the
// worker, or a synchronous publish elsewhere) is running, and none starts
// afterwards; so a subscriber may capture itself if it ends its tokens before
// it goes away, without holding there a lock that its handler takes. Two
// cases do not wait: an Unsubscribe from inside a delivery (waiting there
// could close a cycle), and calls by the main thread's own synchronous
// publishes, which an Unsubscribe from another thread does not see.
//
// Destroying the hub delivers every queued message, then joins the worker;
// never destroy it from a handler that the worker runs.
class MessageHub final : public IMessageHub {
public:
    // Distinct message types one hub can serve.
    static constexpr std::size_t MaxMessageTypes = 1024;

    MessageHub();
    ~MessageHub() override;
    MessageHub(const MessageHub&) = delete;
    MessageHub& operator=(const MessageHub&) = delete;

    void Drain() override;

    template<class T> std::size_t SubscriberCount() const { return SubscriberCount(detail::TypeIndex<T>()); }

protected:
    SubscriptionToken SubscribeHandler(std::shared_ptr<detail::HubHandlerBase> handler) override;
    void PublishMessage(std::size_t type, const void* message, detail::HubDeliver deliver) override;
    void PublishMessageAsync(
        std::size_t type, std::shared_ptr<const void> message, detail::HubDeliver deliver) override;

private:
    std::size_t SubscriberCount(std::size_t type) const;

    std::shared_ptr<detail::HubCore> _core;
};

} // namespace host

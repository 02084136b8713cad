#pragma once

#include <cstddef>
#include <functional>
#include <utility>

namespace host {

class IMessageHub;

// A hub subscription, owned: destroying the token, Dispose() or the hub's
// Unsubscribe ends it, once. Movable; a moved-from or default token owns
// nothing.
class [[nodiscard]] SubscriptionToken {
public:
    SubscriptionToken() = default;
    SubscriptionToken(const IMessageHub* hub, std::size_t messageType, std::function<void()> dispose)
        : _hub(hub)
        , _messageType(messageType)
        , _dispose(std::move(dispose))
    {
    }
    SubscriptionToken(SubscriptionToken&& other) noexcept
        : _hub(std::exchange(other._hub, nullptr))
        , _messageType(other._messageType)
        , _dispose(std::exchange(other._dispose, {}))
    {
    }
    SubscriptionToken& operator=(SubscriptionToken&& other) noexcept
    {
        if (this != &other) {
            Dispose();
            _hub = std::exchange(other._hub, nullptr);
            _messageType = other._messageType;
            _dispose = std::exchange(other._dispose, {});
        }
        return *this;
    }
    SubscriptionToken(const SubscriptionToken&) = delete;
    SubscriptionToken& operator=(const SubscriptionToken&) = delete;
    ~SubscriptionToken() { Dispose(); }

    void Dispose()
    {
        if (auto dispose = std::exchange(_dispose, {})) {
            dispose();
        }
    }

    bool IsActive() const { return static_cast<bool>(_dispose); }
    // The hub and message type it was made for; only compared, never used.
    const IMessageHub* Hub() const { return _hub; }
    std::size_t MessageType() const { return _messageType; }

private:
    const IMessageHub* _hub = nullptr;
    std::size_t _messageType = 0;
    std::function<void()> _dispose;
};

} // namespace host

#pragma once

#include <functional>
#include <utility>

namespace host {

class DisposableBag;

// The end of a subscription, owned: destroying it or calling Dispose() ends
// the subscription, once. Moving hands the subscription over; a moved-from or
// default one owns nothing.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose)
        : _dispose(std::move(dispose))
    {
    }
    Subscription(Subscription&& other) noexcept
        : _dispose(std::exchange(other._dispose, {}))
    {
    }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            Dispose();
            _dispose = std::exchange(other._dispose, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    void Dispose()
    {
        // Cleared before the call, so that a dispose reached again from inside
        // it does nothing.
        if (auto dispose = std::exchange(_dispose, {})) {
            dispose();
        }
    }

    // False once disposed, moved from, or when it never owned anything. It
    // does not tell whether the source has finished on its own.
    bool IsOwning() const { return static_cast<bool>(_dispose); }

    // Hands this subscription to the bag, which ends it with the others.
    void AddTo(DisposableBag& bag) &&;

private:
    std::function<void()> _dispose;
};

} // namespace host

#pragma once

#include "host/messaging/Subscription.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace host {

// One press of the device's back key.
struct BackSignal {
    // Whether the framework's back button was enabled at the press.
    bool backButtonEnabled = true;
};

enum class BackKeyDelivery {
    // Not delivered while the framework's back button is disabled.
    WhileEnabled,
    // Delivered on every press, also while the back button is disabled.
    Always,
};

// The process-wide back-key signal stream. The host (or the runner) raises a
// press; every subscriber of a variant that accepts it runs at once, in order
// of subscription, whatever its variant. The framework's back button is
// disabled while the switch is off or while anything holds a block (a shown
// popup that blocks the back key). Main thread only.
class BackKey {
public:
    using Handler = std::function<void(const BackSignal&)>;

    // Subscribing or ending a subscription from inside a delivery is safe: a
    // new subscriber first hears the next press, one ended before its turn
    // does not hear this one.
    static Subscription Subscribe(Handler handler, BackKeyDelivery delivery = BackKeyDelivery::WhileEnabled);

    static void Press();

    static void SetBackButtonEnabled(bool enabled);
    // The switch is on and nothing blocks.
    static bool IsBackButtonEnabled();

    static std::size_t SubscriberCount();

    // Disables the back button for as long as the returned block lives.
    class Block {
    public:
        Block(Block&& other) noexcept;
        Block& operator=(Block&& other) noexcept;
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        ~Block();

    private:
        friend class BackKey;
        Block(std::weak_ptr<void> state, std::uint64_t id)
            : _state(std::move(state))
            , _id(id)
        {
        }
        void Release();
        std::weak_ptr<void> _state;
        std::uint64_t _id = 0;
    };
    [[nodiscard]] static Block BlockBackButton();
};

// A receiver bound to one handler, connected to the stream in one variant at
// a time; it disconnects when destroyed.
class BackKeyReceiver {
public:
    explicit BackKeyReceiver(BackKey::Handler handler);

    void Connect(BackKeyDelivery delivery);
    void Disconnect();
    bool IsConnected() const { return _subscription.IsOwning(); }

private:
    std::shared_ptr<BackKey::Handler> _handler;
    Subscription _subscription;
};

} // namespace host

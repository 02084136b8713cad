#pragma once

#include "host/engine/Object.h"

#include <utility>

namespace host {

// Base of every message on the hub. It keeps a weak handle to its sender,
// which reads as absent once the sender is destroyed. On a worker thread the
// sender may be destroyed by the main thread at any moment: compare it or
// test it there, do not use it.
class HubMessage {
public:
    explicit HubMessage(Ref<Object> sender)
        : _sender(std::move(sender))
    {
    }
    HubMessage(const HubMessage&) = default;
    HubMessage(HubMessage&&) noexcept = default;
    HubMessage& operator=(const HubMessage&) = default;
    HubMessage& operator=(HubMessage&&) noexcept = default;
    virtual ~HubMessage() = default;

    const Ref<Object>& Sender() const { return _sender; }

    // The sender as the given class, or null when it is gone or of another class.
    template<class T> T* SenderAs() const { return dynamic_cast<T*>(_sender.Get()); }

private:
    Ref<Object> _sender;
};

// A hub message that carries one value.
template<class T> class GenericHubMessage : public HubMessage {
public:
    explicit GenericHubMessage(Ref<Object> sender)
        : HubMessage(std::move(sender))
    {
    }
    GenericHubMessage(Ref<Object> sender, T content)
        : HubMessage(std::move(sender))
        , Content(std::move(content))
    {
    }

    T Content {};
};

} // namespace host

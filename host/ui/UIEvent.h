#pragma once

#include "host/engine/HookGuard.h"
#include "host/engine/ListenerRegistry.h"
#include "host/messaging/Subscription.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace host {

// An event of a UI element: listeners run in the order they were added.
// Adding or removing a listener from inside a delivery is safe: a listener
// added during a delivery first runs on the next one, a listener removed
// before its turn does not run. A listener that throws is logged and the
// others still run (the engine's rule for hooks). Main thread only.
template<class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent&) = delete;
    UIEvent& operator=(const UIEvent&) = delete;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) { return Listeners().Add(std::move(listener)); }
    void RemoveListener(int id)
    {
        if (_listeners) {
            _listeners->Remove(id);
        }
    }
    void RemoveAllListeners()
    {
        if (_listeners) {
            _listeners->Clear();
        }
    }

    // The same, ended by the returned subscription; safe to end after the
    // event itself is gone.
    Subscription Subscribe(Listener listener)
    {
        const int id = Listeners().Add(std::move(listener));
        return Subscription([weak = std::weak_ptr<Registry>(_listeners), id] {
            if (auto listeners = weak.lock()) {
                listeners->Remove(id);
            }
        });
    }

    std::size_t ListenerCount() const { return _listeners ? _listeners->Count() : 0; }

    void Invoke(Args... args)
    {
        if (!_listeners || _listeners->Empty()) {
            return;
        }
        // The listeners outlive this call even if a listener destroys the owner.
        auto listeners = _listeners;
        listeners->RaiseWith(
            [&](const Listener& listener) { RunHook("UI event listener", [&] { listener(args...); }); });
    }

private:
    using Registry = ListenerRegistry<Args...>;

    Registry& Listeners()
    {
        if (!_listeners) {
            _listeners = std::make_shared<Registry>();
        }
        return *_listeners;
    }

    // Made with the first listener: most events of a built tree never get one.
    std::shared_ptr<Registry> _listeners;
};

} // namespace host

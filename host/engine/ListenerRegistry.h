#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace host {

// Listeners by the id Add gave them, called in the order they were added.
// Safe from any thread. A raise calls a copy of the listeners taken under the
// lock, so a listener may add or remove listeners, itself included, while it
// runs, and one removed during a raise is still called by that raise.
template<class... Args> class ListenerRegistry {
public:
    using Listener = std::function<void(Args...)>;

    ListenerRegistry() = default;
    ListenerRegistry(const ListenerRegistry&) = delete;
    ListenerRegistry& operator=(const ListenerRegistry&) = delete;
    // Takes the other's listeners and its next id; the other is left empty.
    ListenerRegistry& operator=(ListenerRegistry&& other) noexcept
    {
        if (this != &other) {
            std::scoped_lock lock(_mutex, other._mutex);
            _listeners = std::exchange(other._listeners, {});
            _next = std::exchange(other._next, 1);
        }
        return *this;
    }
    ListenerRegistry(ListenerRegistry&& other) noexcept { *this = std::move(other); }
    ~ListenerRegistry() = default;

    // Returns the id for Remove; an id is never given twice.
    int Add(Listener listener)
    {
        std::lock_guard lock(_mutex);
        const int id = _next++;
        _listeners.emplace(id, std::move(listener));
        return id;
    }

    // An unknown id is ignored.
    void Remove(int id)
    {
        std::lock_guard lock(_mutex);
        _listeners.erase(id);
    }

    // Ids go on counting, so an id kept from before never names a later
    // listener.
    void Clear()
    {
        std::lock_guard lock(_mutex);
        _listeners.clear();
    }

    // Calls every listener through `invoke(listener)`, outside the lock.
    template<class Invoke> void RaiseWith(Invoke&& invoke) const
    {
        for (const auto& listener : Snapshot()) {
            invoke(listener);
        }
    }

    void Raise(const Args&... args) const
    {
        RaiseWith([&](const Listener& listener) { listener(args...); });
    }

private:
    std::vector<Listener> Snapshot() const
    {
        std::lock_guard lock(_mutex);
        std::vector<Listener> listeners;
        listeners.reserve(_listeners.size());
        for (const auto& [id, listener] : _listeners) {
            listeners.push_back(listener);
        }
        return listeners;
    }

    mutable std::mutex _mutex;
    std::map<int, Listener> _listeners;
    int _next = 1;
};

} // namespace host

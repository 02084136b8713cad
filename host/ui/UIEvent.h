#pragma once

#include "host/engine/HookGuard.h"
#include "host/messaging/Subscription.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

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
    int AddListener(Listener listener) { return _state->Add(std::move(listener)); }
    void RemoveListener(int id) { _state->Remove(id); }
    void RemoveAllListeners() { _state->RemoveAll(); }

    // The same, ended by the returned subscription; safe to end after the
    // event itself is gone.
    Subscription Subscribe(Listener listener)
    {
        const int id = _state->Add(std::move(listener));
        return Subscription([weak = std::weak_ptr<State>(_state), id] {
            if (auto state = weak.lock()) {
                state->Remove(id);
            }
        });
    }

    std::size_t ListenerCount() const { return _state->Count(); }

    void Invoke(Args... args)
    {
        // The state outlives this call even if a listener destroys the owner.
        auto state = _state;
        state->Invoke(args...);
    }

private:
    struct Entry {
        int id;
        Listener listener;
        bool alive = true;
    };

    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        int nextId = 1;
        int depth = 0;

        int Add(Listener listener)
        {
            const int id = nextId++;
            entries.push_back(std::make_shared<Entry>(Entry { id, std::move(listener) }));
            return id;
        }

        void Remove(int id)
        {
            for (auto& entry : entries) {
                if (entry->id == id) {
                    entry->alive = false;
                }
            }
            Compact();
        }

        void RemoveAll()
        {
            for (auto& entry : entries) {
                entry->alive = false;
            }
            Compact();
        }

        void Compact()
        {
            if (depth == 0) {
                std::erase_if(entries, [](const auto& entry) { return !entry->alive; });
            }
        }

        std::size_t Count() const
        {
            return static_cast<std::size_t>(
                std::count_if(entries.begin(), entries.end(), [](const auto& entry) { return entry->alive; }));
        }

        void Invoke(Args... args)
        {
            ++depth;
            const std::size_t count = entries.size();
            for (std::size_t i = 0; i < count; ++i) {
                // Held by value: a listener may clear the list under us.
                std::shared_ptr<Entry> entry = entries[i];
                if (entry->alive) {
                    RunHook("UI event listener", [&] { entry->listener(args...); });
                }
            }
            --depth;
            Compact();
        }
    };

    std::shared_ptr<State> _state = std::make_shared<State>();
};

} // namespace host

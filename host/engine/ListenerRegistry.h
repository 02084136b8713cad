#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace host {

namespace detail {

// The registry entries whose listener this thread is running now, innermost
// last: a removal from inside a listener does not wait for its own call.
inline thread_local std::vector<const void*> runningListeners;

} // namespace detail

// Listeners by the id Add gave them, called in the order they were added.
// Safe from any thread, and against changes from inside a raise:
// - a listener added during a raise is first called by the next one;
// - one removed (or cleared) before its turn is not called by a raise under
//   way, on any thread;
// - once Remove or Clear returns, the listener is not running on another
//   thread either, so what it captured may go. Its own call on this thread,
//   when it removes itself, is not waited for. So do not remove a listener
//   while holding a lock that the listener takes.
// A raise with no listeners costs one atomic load.
template<class... Args> class ListenerRegistry {
public:
    using Listener = std::function<void(Args...)>;

    ListenerRegistry() = default;
    ListenerRegistry(const ListenerRegistry&) = delete;
    ListenerRegistry& operator=(const ListenerRegistry&) = delete;
    // Takes the other's listeners and its next id; the other is left empty.
    // The listeners this one had are removed.
    ListenerRegistry& operator=(ListenerRegistry&& other) noexcept
    {
        if (this == &other) {
            return *this;
        }
        std::shared_ptr<List> old;
        {
            std::scoped_lock lock(_mutex, other._mutex);
            old = std::exchange(_list, std::exchange(other._list, {}));
            _next = std::exchange(other._next, 1);
            _count.store(other._count.exchange(0));
        }
        RetireAll(old);
        return *this;
    }
    ListenerRegistry(ListenerRegistry&& other) noexcept { *this = std::move(other); }
    ~ListenerRegistry() = default;

    // Returns the id for Remove; an id is never given twice.
    int Add(Listener listener)
    {
        std::lock_guard lock(_mutex);
        const int id = _next++;
        auto& entries = Writable();
        entries.push_back(std::make_shared<Entry>(id, std::move(listener)));
        _count.store(entries.size());
        return id;
    }

    // An unknown id is ignored.
    void Remove(int id)
    {
        std::shared_ptr<Entry> removed;
        {
            std::lock_guard lock(_mutex);
            if (!_list) {
                return;
            }
            // Ids grow in the order of the list.
            const auto& current = _list->entries;
            const auto found = std::lower_bound(
                current.begin(), current.end(), id, [](const auto& entry, int key) { return entry->id < key; });
            if (found == current.end() || (*found)->id != id) {
                return;
            }
            removed = *found;
            const auto index = found - current.begin();
            auto& entries = Writable();
            entries.erase(entries.begin() + index);
            _count.store(entries.size());
        }
        Retire(*removed);
    }

    // Ids go on counting, so an id kept from before never names a later
    // listener.
    void Clear()
    {
        std::shared_ptr<List> old;
        {
            std::lock_guard lock(_mutex);
            old = std::exchange(_list, {});
            _count.store(0);
        }
        RetireAll(old);
    }

    std::size_t Count() const { return _count.load(); }
    bool Empty() const { return Count() == 0; }

    // Calls every listener through `invoke(listener)`, outside the lock.
    template<class Invoke> void RaiseWith(Invoke&& invoke) const
    {
        if (Empty()) {
            return;
        }
        std::shared_ptr<List> list;
        {
            std::lock_guard lock(_mutex);
            if (!_list) {
                return;
            }
            list = _list;
            list->raises.fetch_add(1, std::memory_order_relaxed);
        }
        const Raising raising(*list);
        for (const auto& entry : list->entries) {
            Running running(*entry);
            if (running.Admitted()) {
                invoke(entry->listener);
            }
        }
    }

    void Raise(const Args&... args) const
    {
        RaiseWith([&](const Listener& listener) { listener(args...); });
    }

private:
    struct Entry {
        Entry(int entryId, Listener entryListener)
            : id(entryId)
            , listener(std::move(entryListener))
        {
        }
        const int id;
        const Listener listener;
        std::atomic<bool> removed { false };
        // Calls under way on any thread, counted before `removed` is read.
        std::atomic<int> calls { 0 };
    };
    // A raise iterates the list it took under the lock; a list that a raise
    // is iterating is replaced, never changed.
    struct List {
        std::vector<std::shared_ptr<Entry>> entries;
        // Raises iterating the list: taken under the lock, left after it.
        std::atomic<int> raises { 0 };
    };

    class Raising {
    public:
        explicit Raising(List& list)
            : _list(list)
        {
        }
        ~Raising() { _list.raises.fetch_sub(1, std::memory_order_release); }
        Raising(const Raising&) = delete;
        Raising& operator=(const Raising&) = delete;

    private:
        List& _list;
    };

    // One call of an entry's listener, unless it was removed.
    class Running {
    public:
        explicit Running(Entry& entry)
            : _entry(entry)
        {
            _entry.calls.fetch_add(1);
            _admitted = !_entry.removed.load();
            if (_admitted) {
                detail::runningListeners.push_back(&_entry);
            }
        }
        ~Running()
        {
            if (_admitted) {
                detail::runningListeners.pop_back();
            }
            if (_entry.calls.fetch_sub(1) == 1 && _entry.removed.load()) {
                _entry.calls.notify_all();
            }
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

        bool Admitted() const { return _admitted; }

    private:
        Entry& _entry;
        bool _admitted = false;
    };

    // The entries to change in place. Call with the lock held: no raise can
    // start iterating meanwhile.
    std::vector<std::shared_ptr<Entry>>& Writable()
    {
        if (!_list) {
            _list = std::make_shared<List>();
        } else if (_list->raises.load(std::memory_order_acquire) > 0) {
            auto copy = std::make_shared<List>();
            copy->entries = _list->entries;
            _list = std::move(copy);
        }
        return _list->entries;
    }

    // Marks the entry removed and waits out its calls on other threads.
    static void Retire(Entry& entry)
    {
        entry.removed.store(true);
        const auto& running = detail::runningListeners;
        const int own = static_cast<int>(std::count(running.begin(), running.end(), &entry));
        for (int calls = entry.calls.load(); calls > own; calls = entry.calls.load()) {
            entry.calls.wait(calls);
        }
    }

    static void RetireAll(const std::shared_ptr<List>& list)
    {
        if (list) {
            for (const auto& entry : list->entries) {
                Retire(*entry);
            }
        }
    }

    mutable std::mutex _mutex;
    std::shared_ptr<List> _list;
    std::atomic<std::size_t> _count { 0 };
    int _next = 1;
};

} // namespace host

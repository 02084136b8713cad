#include "host/messaging/MessageHub.h"

#include "host/engine/Log.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host {

namespace detail {

namespace {

// An immutable list: a change makes a new one, so a delivery walks its list
// without a lock while others change the subscriptions.
struct HandlerList {
    std::vector<std::shared_ptr<HubHandlerBase>> handlers;
};

struct QueuedMessage {
    std::size_t type = 0;
    std::shared_ptr<const void> message;
    HubDeliver deliver = nullptr;
};

// Tells the owner thread apart by one TLS address, cheaper than asking for
// the thread id on every publish.
thread_local const char threadTag = 0;

const void* CurrentThreadTag()
{
    return &threadTag;
}

// Hub deliveries this thread is inside, of any hub. An Unsubscribe made
// inside one never waits: waits then only go from threads outside every
// delivery to threads inside one, which cannot wait back.
thread_local int deliveryDepth = 0;

struct DeliveryScope {
    DeliveryScope() { ++deliveryDepth; }
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;
    ~DeliveryScope() { --deliveryDepth; }
};

} // namespace

void LogHubHandlerError(std::exception_ptr error) noexcept
{
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& caught) {
        Log::Error(std::string("Exception in message hub handler: ") + caught.what());
    } catch (...) {
        Log::Error("Exception in message hub handler");
    }
}

// The hub's state; tokens hold it weakly, so they may outlive the hub.
//
// Every list lives in `_lists`, under the lock. The owner thread's
// synchronous publishes read `_fast`, a lock-free mirror of the same lists.
// A list replaced by any thread is parked in `_retired` instead of freed, and
// only the owner thread frees parked lists, when it is inside no hub
// delivery at all: so no list is freed while the owner walks it.
//
// Calls made by any other thread (the worker, other publishers) are counted
// per handler under the lock, so that an Unsubscribe can wait for them.
class HubCore {
public:
    HubCore()
        : _owner(CurrentThreadTag())
        , _fast(std::make_unique<std::atomic<const HandlerList*>[]>(MessageHub::MaxMessageTypes))
    {
    }

    HubCore(const HubCore&) = delete;
    HubCore& operator=(const HubCore&) = delete;

    ~HubCore() { Stop(); }

    std::uint64_t Add(std::shared_ptr<HubHandlerBase> handler)
    {
        const std::size_t type = handler->type;
        if (type >= MessageHub::MaxMessageTypes) {
            throw std::length_error("MessageHub: too many message types");
        }
        std::uint64_t id = 0;
        {
            std::lock_guard lock(_mutex);
            id = _nextId++;
            handler->id = id;
            auto list = std::make_shared<HandlerList>();
            if (type < _lists.size() && _lists[type]) {
                list->handlers = _lists[type]->handlers;
            }
            list->handlers.push_back(std::move(handler));
            Replace(type, std::move(list));
        }
        FreeRetiredIfIdle();
        return id;
    }

    void Remove(std::size_t type, std::uint64_t id)
    {
        // Outlives the lock: its destruction may run captures that end other tokens.
        std::shared_ptr<HubHandlerBase> removed;
        {
            std::unique_lock lock(_mutex);
            if (type >= _lists.size() || !_lists[type]) {
                return;
            }
            const auto& handlers = _lists[type]->handlers;
            auto list = std::make_shared<HandlerList>();
            list->handlers.reserve(handlers.size());
            for (const auto& handler : handlers) {
                if (handler->id == id) {
                    removed = handler;
                } else {
                    list->handlers.push_back(handler);
                }
            }
            if (!removed) {
                return;
            }
            removed->active.store(false, std::memory_order_release);
            Replace(type, list->handlers.empty() ? nullptr : std::move(list));
            if (deliveryDepth == 0) {
                _idle.wait(lock, [&] { return removed->trackedCalls == 0; });
            }
        }
        FreeRetiredIfIdle();
    }

    void Publish(std::size_t type, const void* message, HubDeliver deliver)
    {
        if (CurrentThreadTag() != _owner) {
            PublishTracked(type, message, deliver);
            return;
        }
        if (type >= MessageHub::MaxMessageTypes) {
            return;
        }
        const HandlerList* list = _fast[type].load(std::memory_order_acquire);
        if (list == nullptr) {
            return;
        }
        {
            DeliveryScope scope;
            deliver(list->handlers, message);
        }
        if (deliveryDepth == 0 && _hasRetired.load(std::memory_order_acquire)) {
            FreeRetired();
        }
    }

    void PublishAsync(std::size_t type, std::shared_ptr<const void> message, HubDeliver deliver)
    {
        {
            std::lock_guard lock(_mutex);
            if (!_worker.joinable()) {
                _worker = std::thread([this] { Run(); });
                _workerId = _worker.get_id();
            }
            _queue.push_back(QueuedMessage { type, std::move(message), deliver });
            _outstanding.fetch_add(1, std::memory_order_relaxed);
        }
        _wake.notify_one();
    }

    void Drain()
    {
        // The frame loop drains every frame: with nothing queued or in
        // delivery, the owner takes no lock.
        if (CurrentThreadTag() != _owner || _outstanding.load(std::memory_order_acquire) != 0) {
            DrainQueued();
        }
    }

    void DrainQueued()
    {
        std::unique_lock lock(_mutex);
        if (_worker.joinable() && std::this_thread::get_id() == _workerId) {
            throw std::logic_error("MessageHub::Drain called from a handler on the hub's worker");
        }
        _idle.wait(lock, [&] { return _queue.empty() && !_busy; });
    }

    // Delivers what is queued, then ends the worker.
    void Stop()
    {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        if (_worker.joinable()) {
            _worker.join();
        }
    }

    std::size_t Count(std::size_t type)
    {
        std::lock_guard lock(_mutex);
        return type < _lists.size() && _lists[type] ? _lists[type]->handlers.size() : 0;
    }

private:
    // Under the lock.
    void Replace(std::size_t type, std::shared_ptr<const HandlerList> list)
    {
        if (type >= _lists.size()) {
            _lists.resize(type + 1);
        }
        _fast[type].store(list.get(), std::memory_order_release);
        if (_lists[type]) {
            _retired.push_back(std::move(_lists[type]));
            _hasRetired.store(true, std::memory_order_release);
        }
        _lists[type] = std::move(list);
    }

    void FreeRetiredIfIdle()
    {
        if (CurrentThreadTag() == _owner && deliveryDepth == 0 && _hasRetired.load(std::memory_order_acquire)) {
            FreeRetired();
        }
    }

    void FreeRetired()
    {
        std::vector<std::shared_ptr<const HandlerList>> freed;
        {
            std::lock_guard lock(_mutex);
            freed.swap(_retired);
            _hasRetired.store(false, std::memory_order_release);
        }
    }

    std::shared_ptr<const HandlerList> ListOf(std::size_t type)
    {
        std::lock_guard lock(_mutex);
        return type < _lists.size() ? _lists[type] : nullptr;
    }

    void PublishTracked(std::size_t type, const void* message, HubDeliver deliver)
    {
        if (auto list = ListOf(type)) {
            DeliverTracked(*list, message, deliver);
        }
    }

    // One handler at a time, each call counted, so that an Unsubscribe
    // outside a delivery returns only once this call has ended, and no call
    // starts after it.
    void DeliverTracked(const HandlerList& list, const void* message, HubDeliver deliver)
    {
        DeliveryScope scope;
        for (const auto& handler : list.handlers) {
            {
                std::lock_guard lock(_mutex);
                if (!handler->active.load(std::memory_order_acquire)) {
                    continue;
                }
                ++handler->trackedCalls;
            }
            deliver(HubHandlers(&handler, 1), message);
            bool last = false;
            {
                std::lock_guard lock(_mutex);
                last = --handler->trackedCalls == 0;
            }
            if (last) {
                _idle.notify_all();
            }
        }
    }

    void Run()
    {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
            if (_queue.empty()) {
                return;
            }
            {
                QueuedMessage item = std::move(_queue.front());
                _queue.pop_front();
                _busy = true;
                std::shared_ptr<const HandlerList> list;
                if (item.type < _lists.size()) {
                    list = _lists[item.type];
                }
                lock.unlock();
                if (list) {
                    DeliverTracked(*list, item.message.get(), item.deliver);
                }
                // The message and the list go before the lock is taken again:
                // their destructors may reach the hub.
            }
            lock.lock();
            _busy = false;
            _outstanding.fetch_sub(1, std::memory_order_release);
            _idle.notify_all();
        }
    }

    const void* const _owner; // the thread that made the hub
    std::unique_ptr<std::atomic<const HandlerList*>[]> _fast;
    std::atomic<bool> _hasRetired { false };

    std::mutex _mutex;
    std::condition_variable _wake; // the worker: a message or the stop
    std::condition_variable _idle; // drains and unsubscribes: a call or a message done
    std::vector<std::shared_ptr<const HandlerList>> _lists; // by type
    std::vector<std::shared_ptr<const HandlerList>> _retired;
    std::uint64_t _nextId = 1;
    std::deque<QueuedMessage> _queue;
    bool _busy = false;
    // Messages queued or in delivery; changed under the lock, read without it.
    std::atomic<std::size_t> _outstanding { 0 };
    bool _stopping = false;
    std::thread _worker;
    std::thread::id _workerId;
};

} // namespace detail

MessageHub::MessageHub()
    : _core(std::make_shared<detail::HubCore>())
{
}

MessageHub::~MessageHub()
{
    _core->Stop();
}

void MessageHub::Drain()
{
    _core->Drain();
}

SubscriptionToken MessageHub::SubscribeHandler(std::shared_ptr<detail::HubHandlerBase> handler)
{
    const std::size_t type = handler->type;
    const std::uint64_t id = _core->Add(std::move(handler));
    return SubscriptionToken(this, type, [core = std::weak_ptr<detail::HubCore>(_core), type, id] {
        if (auto live = core.lock()) {
            live->Remove(type, id);
        }
    });
}

void MessageHub::PublishMessage(std::size_t type, const void* message, detail::HubDeliver deliver)
{
    _core->Publish(type, message, deliver);
}

void MessageHub::PublishMessageAsync(std::size_t type, std::shared_ptr<const void> message, detail::HubDeliver deliver)
{
    _core->PublishAsync(type, std::move(message), deliver);
}

std::size_t MessageHub::SubscriberCount(std::size_t type) const
{
    return _core->Count(type);
}

} // namespace host

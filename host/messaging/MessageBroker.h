#pragma once

#include "host/messaging/Subscription.h"
#include "host/messaging/TypeIndex.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace host {

namespace detail {

class BrokerChannelBase {
public:
    virtual ~BrokerChannelBase() = default;
    virtual void Remove(std::uint64_t id) = 0;
};

// The receivers of one record type, in order of subscription (ids rise).
// Receivers are boxed so that a subscribe during a delivery, which may grow
// the list, never moves the receiver that is running.
template<class T> class BrokerChannel final : public BrokerChannelBase {
public:
    struct Receiver {
        std::uint64_t id;
        std::function<void(const T&)> receive;
        bool alive = true;
    };

    void Add(std::uint64_t id, std::function<void(const T&)> receive)
    {
        _receivers.push_back(std::make_unique<Receiver>(Receiver { id, std::move(receive) }));
    }

    void Remove(std::uint64_t id) override
    {
        auto found = std::lower_bound(_receivers.begin(), _receivers.end(), id,
            [](const std::unique_ptr<Receiver>& receiver, std::uint64_t key) { return receiver->id < key; });
        if (found == _receivers.end() || (*found)->id != id || !(*found)->alive) {
            return;
        }
        if (_depth == 0) {
            // Destroyed only once the list is whole again: its captures may
            // end other subscriptions of this channel.
            auto doomed = std::move(*found);
            _receivers.erase(found);
        } else {
            // A delivery may be running this very receiver: mark it, drop it
            // once the outermost delivery has ended.
            (*found)->alive = false;
            _dead = true;
        }
    }

    // Receivers added during the delivery are past `count` and do not get
    // this record; those removed before their turn are marked and skipped.
    void Deliver(const T& record)
    {
        DepthGuard guard { *this };
        const std::size_t count = _receivers.size();
        for (std::size_t i = 0; i < count; ++i) {
            Receiver& receiver = *_receivers[i];
            if (receiver.alive) {
                receiver.receive(record);
            }
        }
    }

    std::size_t Count() const
    {
        return static_cast<std::size_t>(
            std::count_if(_receivers.begin(), _receivers.end(), [](const auto& receiver) { return receiver->alive; }));
    }

private:
    void Compact()
    {
        _dead = false;
        std::vector<std::unique_ptr<Receiver>> doomed;
        auto keep = std::stable_partition(
            _receivers.begin(), _receivers.end(), [](const auto& receiver) { return receiver->alive; });
        std::move(keep, _receivers.end(), std::back_inserter(doomed));
        _receivers.erase(keep, _receivers.end());
    }

    struct DepthGuard {
        BrokerChannel& channel;
        explicit DepthGuard(BrokerChannel& owner)
            : channel(owner)
        {
            ++channel._depth;
        }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
        ~DepthGuard()
        {
            if (--channel._depth == 0 && channel._dead) {
                channel.Compact();
            }
        }
    };

    std::vector<std::unique_ptr<Receiver>> _receivers;
    int _depth = 0;
    bool _dead = false;
};

struct BrokerCore {
    std::vector<std::unique_ptr<BrokerChannelBase>> channels; // by TypeIndex
    std::uint64_t nextId = 1;
};

} // namespace detail

// Delivers plain records by their type: Publish hands the record at once, on
// the calling thread, to every current receiver of exactly that type, in
// order of subscription. Receivers may subscribe or unsubscribe from inside a
// delivery: a new receiver gets the next record, not the current one, and a
// receiver ended before its turn is not called. An exception thrown by a
// receiver ends the delivery and reaches the publisher.
//
// Main thread only: it takes no locks.
class MessageBroker {
public:
    MessageBroker();
    MessageBroker(const MessageBroker&) = delete;
    MessageBroker& operator=(const MessageBroker&) = delete;
    // Subscriptions that outlive the broker end as no-ops. Never destroy a
    // broker from inside one of its deliveries.
    ~MessageBroker();

    // The app-wide broker; a process-state reset replaces it with a fresh one.
    static MessageBroker& Default();

    template<class T> void Publish(const T& record)
    {
        const std::size_t index = detail::TypeIndex<T>();
        auto& channels = _core->channels;
        if (index < channels.size() && channels[index]) {
            static_cast<detail::BrokerChannel<T>&>(*channels[index]).Deliver(record);
        }
    }

    template<class T> Subscription Receive(std::function<void(const T&)> receive)
    {
        if (!receive) {
            throw std::invalid_argument("MessageBroker::Receive needs a receiver");
        }
        const std::size_t index = detail::TypeIndex<T>();
        auto& channels = _core->channels;
        if (index >= channels.size()) {
            channels.resize(index + 1);
        }
        if (!channels[index]) {
            channels[index] = std::make_unique<detail::BrokerChannel<T>>();
        }
        const std::uint64_t id = _core->nextId++;
        static_cast<detail::BrokerChannel<T>&>(*channels[index]).Add(id, std::move(receive));
        return Subscription([core = std::weak_ptr<detail::BrokerCore>(_core), index, id] {
            if (auto live = core.lock()) {
                live->channels[index]->Remove(id);
            }
        });
    }

    // Current receivers of the type (tests and diagnostics).
    template<class T> std::size_t ReceiverCount() const
    {
        const std::size_t index = detail::TypeIndex<T>();
        const auto& channels = _core->channels;
        if (index >= channels.size() || !channels[index]) {
            return 0;
        }
        return static_cast<const detail::BrokerChannel<T>&>(*channels[index]).Count();
    }

private:
    std::shared_ptr<detail::BrokerCore> _core;
};

} // namespace host

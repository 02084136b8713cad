/*
 * Collects subscriptions and ends them together, in the order they were added.
 */
#include "host/messaging/DisposableBag.h"

namespace host {

void Subscription::AddTo(DisposableBag& bag) &&
{
    bag.Add(std::move(*this));
}

DisposableBag& DisposableBag::operator=(DisposableBag&& other) noexcept
{
    if (this != &other) {
        // The bag's own subscriptions are ended before it takes over the other's.
        Clear();
        _subscriptions = std::move(other._subscriptions);
        other._subscriptions.clear();
        _disposed = other._disposed;
    }
    return *this;
}

void DisposableBag::Add(Subscription subscription)
{
    if (_disposed) {
        subscription.Dispose();
        return;
    }
    _subscriptions.push_back(std::move(subscription));
}

void DisposableBag::Clear()
{
    // Taken out first: ending one subscription may add to or clear this bag.
    auto ending = std::move(_subscriptions);
    _subscriptions.clear();
    for (auto& subscription : ending) {
        subscription.Dispose();
    }
}

void DisposableBag::Dispose()
{
    // Set before clearing, so a subscription added while the others end is itself ended at once
    // instead of being kept.
    _disposed = true;
    Clear();
}

} // namespace host

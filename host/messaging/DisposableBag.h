#pragma once

#include "host/messaging/Subscription.h"

#include <cstddef>
#include <vector>

namespace host {

// Subscriptions that end together: Clear() ends every one and leaves the bag
// ready for more; Dispose() does the same and ends every later Add at once;
// the destructor ends them all. Main thread only, like the broker.
class DisposableBag {
public:
    DisposableBag() = default;
    DisposableBag(DisposableBag&&) noexcept = default;
    DisposableBag& operator=(DisposableBag&& other) noexcept;
    DisposableBag(const DisposableBag&) = delete;
    DisposableBag& operator=(const DisposableBag&) = delete;
    ~DisposableBag() { Clear(); }

    void Add(Subscription subscription);
    void Clear();
    void Dispose();

    bool IsDisposed() const { return _disposed; }
    std::size_t Count() const { return _subscriptions.size(); }

private:
    std::vector<Subscription> _subscriptions;
    bool _disposed = false;
};

} // namespace host

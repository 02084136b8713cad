#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace host {

// Raised where a cancelled wait ends.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException()
        : std::runtime_error("The operation was canceled.")
    {
    }
};

class CancellationTokenSource;
class CancellationToken;

namespace detail {
// The flag a token reads, or null for a token that is never cancelled.
const bool* CancellationFlag(const CancellationToken& token);

// Counts the settings of flags that a routine's wait may watch (a cancel, an
// awaiter gone), so that a scheduler tests watched flags again only after
// one was set.
inline std::atomic<std::uint64_t> watchedFlagSets { 0 };

inline void SetWatchedFlag(bool& flag)
{
    flag = true;
    watchedFlagSets.fetch_add(1, std::memory_order_relaxed);
}
} // namespace detail

// A view of a cancellation source; a default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    bool IsCancellationRequested() const { return _state && *_state; }
    bool CanBeCanceled() const { return _state != nullptr; }
    void ThrowIfCancellationRequested() const
    {
        if (IsCancellationRequested()) {
            throw OperationCanceledException();
        }
    }

private:
    friend class CancellationTokenSource;
    friend const bool* detail::CancellationFlag(const CancellationToken& token);
    explicit CancellationToken(std::shared_ptr<const bool> state)
        : _state(std::move(state))
    {
    }
    std::shared_ptr<const bool> _state;
};

namespace detail {
inline const bool* CancellationFlag(const CancellationToken& token)
{
    return token._state.get();
}
} // namespace detail

class CancellationTokenSource {
public:
    CancellationTokenSource() = default;

    CancellationToken Token() const { return CancellationToken(_state); }
    void Cancel() { detail::SetWatchedFlag(*_state); }
    bool IsCancellationRequested() const { return *_state; }

private:
    std::shared_ptr<bool> _state = std::make_shared<bool>(false);
};

} // namespace host

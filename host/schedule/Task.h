#pragma once

#include "host/engine/Verify.h"
#include "host/schedule/Cancellation.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace host {

namespace detail {

// What every task coroutine's promise shares, so that waits of any kind can
// resume it or give it up.
struct TaskPromiseBase {
    std::coroutine_handle<> self;
    std::coroutine_handle<> continuation;
    TaskPromiseBase* continuationPromise = nullptr;
    std::exception_ptr error;
    bool done = false;
    bool detached = false; // nobody holds the task any more: it frees itself
    bool orphaned = false; // its wait can never end: its owner frees it
    bool observed = false; // someone took its result or error
};

// Resumes on this thread's trampoline: a resume requested while another one
// runs is queued and run from the same loop, so chains of completions never
// deepen the stack.
void ResumeOnTrampoline(std::coroutine_handle<> handle);

// The wait of `promise` can never end (its waker is gone). Frees the
// coroutine if nobody holds it, and gives up whoever awaits it.
void Abandon(TaskPromiseBase* promise);

void LogUnobservedError(const std::exception_ptr& error);

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template<class P> void await_suspend(std::coroutine_handle<P> handle) noexcept
    {
        TaskPromiseBase& promise = handle.promise();
        promise.done = true;
        if (promise.continuation) {
            // The continuation may destroy this frame: nothing touches it after.
            ResumeOnTrampoline(promise.continuation);
            return;
        }
        if (promise.detached) {
            if (promise.error && !promise.observed) {
                LogUnobservedError(promise.error);
            }
            handle.destroy();
        }
    }
    void await_resume() const noexcept { }
};

template<class T> struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;
    template<class U> void return_value(U&& result) { value.emplace(std::forward<U>(result)); }
};

template<> struct TaskPromise<void> : TaskPromiseBase {
    void return_void() noexcept { }
};

} // namespace detail

// An awaitable coroutine that starts at once, like a function call, and runs
// until its first wait. It can be awaited by another task, or started and
// left (Forget); a task that ends with an error nobody takes logs it.
template<class T = void> class [[nodiscard]] Task {
public:
    struct promise_type : detail::TaskPromise<T> {
        Task get_return_object()
        {
            auto handle = std::coroutine_handle<promise_type>::from_promise(*this);
            this->self = handle;
            return Task(handle);
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        detail::FinalAwaiter final_suspend() noexcept { return {}; }
        void unhandled_exception() noexcept { this->error = std::current_exception(); }
    };

    Task(Task&& other) noexcept
        : _handle(std::exchange(other._handle, {}))
    {
    }
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    bool IsCompleted() const { return !_handle || _handle.promise().done; }
    bool IsFaulted() const { return _handle && _handle.promise().done && _handle.promise().error; }

    // The result of a completed task; rethrows its error. Reading it before
    // the task finished is a fault of the caller's logic, not an error to meet.
    decltype(auto) Result()
    {
        HOST_VERIFY(_handle && _handle.promise().done, "Task::Result read before the task finished");
        auto& promise = _handle.promise();
        promise.observed = true;
        if (promise.error) {
            std::rethrow_exception(promise.error);
        }
        if constexpr (!std::is_void_v<T>) {
            return *promise.value;
        }
    }

    // Lets the task run on without an owner.
    void Forget() && { Release(); }

    auto operator co_await() && noexcept { return Awaiter { _handle }; }
    auto operator co_await() & noexcept { return Awaiter { _handle }; }

private:
    struct Awaiter {
        std::coroutine_handle<promise_type> task;
        bool await_ready() const noexcept { return !task || task.promise().done; }
        template<class P> void await_suspend(std::coroutine_handle<P> awaiting) noexcept
        {
            task.promise().continuation = awaiting;
            task.promise().continuationPromise = &awaiting.promise();
        }
        decltype(auto) await_resume()
        {
            if (!task) {
                throw std::logic_error("await of an empty task");
            }
            auto& promise = task.promise();
            promise.observed = true;
            if (promise.error) {
                std::rethrow_exception(promise.error);
            }
            if constexpr (!std::is_void_v<T>) {
                return std::move(*promise.value);
            }
        }
    };

    explicit Task(std::coroutine_handle<promise_type> handle)
        : _handle(handle)
    {
    }

    void Release()
    {
        if (!_handle) {
            return;
        }
        auto handle = std::exchange(_handle, {});
        auto& promise = handle.promise();
        if (promise.done) {
            if (promise.error && !promise.observed) {
                detail::LogUnobservedError(promise.error);
            }
            handle.destroy();
        } else if (promise.orphaned) {
            handle.destroy();
        } else {
            promise.detached = true;
            promise.continuation = {};
            promise.continuationPromise = nullptr;
        }
    }

    std::coroutine_handle<promise_type> _handle;
};

namespace detail {

// One waiting task, registered with whatever will wake it.
struct Waiter {
    std::coroutine_handle<> handle;
    TaskPromiseBase* promise = nullptr;
};

struct TimedWaitState {
    Waiter waiter;
    bool awaiterGone = false;
    bool fired = false;
    bool canceled = false;
};

// Awaited by Delay and NextFrame: resumes the task on the frame loop.
struct FrameWaitAwaiter {
    double seconds = 0;
    int frames = 0;
    bool byFrames = false;
    CancellationToken token;
    std::shared_ptr<TimedWaitState> state;

    FrameWaitAwaiter(double waitSeconds, int waitFrames, bool countFrames, CancellationToken cancel)
        : seconds(waitSeconds)
        , frames(waitFrames)
        , byFrames(countFrames)
        , token(std::move(cancel))
    {
    }
    FrameWaitAwaiter(FrameWaitAwaiter&&) = default;
    ~FrameWaitAwaiter()
    {
        if (state && !state->fired) {
            SetWatchedFlag(state->awaiterGone);
        }
    }

    bool await_ready() const noexcept { return token.IsCancellationRequested(); }
    template<class P> void await_suspend(std::coroutine_handle<P> awaiting)
    {
        Start(Waiter { awaiting, &awaiting.promise() });
    }
    void await_resume() const
    {
        if (token.IsCancellationRequested() || (state && state->canceled)) {
            throw OperationCanceledException();
        }
    }

private:
    void Start(Waiter waiter);
};

} // namespace detail

// Resumes after `seconds` of scaled app time, on the frame loop (at least one
// frame later). A cancel of the token ends the wait with
// OperationCanceledException at the await, in the next frame.
Task<void> Delay(double seconds, CancellationToken token = {});
// Resumes after `frames` frames (at least one).
Task<void> NextFrame(int frames = 1, CancellationToken token = {});

// A task whose result is set from outside (a callback, a completion). Copies
// share one result; when the last copy goes without a result, the tasks that
// await it are given up instead of staying suspended forever.
template<class T> class TaskCompletionSource {
public:
    TaskCompletionSource()
        : _owner(std::make_shared<Owner>())
    {
    }

    bool TrySetResult(T value)
    {
        Core& core = *_owner->core;
        if (core.set) {
            return false;
        }
        core.value.emplace(std::move(value));
        core.Complete();
        return true;
    }
    bool TrySetException(std::exception_ptr error)
    {
        Core& core = *_owner->core;
        if (core.set) {
            return false;
        }
        core.error = std::move(error);
        core.Complete();
        return true;
    }
    bool IsSet() const { return _owner->core->set; }

    Task<T> GetTask() const { return Await(_owner->core); }

private:
    struct Core {
        std::optional<T> value;
        std::exception_ptr error;
        bool set = false;
        std::vector<detail::Waiter> waiters;

        void Complete()
        {
            set = true;
            auto waiting = std::move(waiters);
            waiters.clear();
            for (auto& waiter : waiting) {
                detail::ResumeOnTrampoline(waiter.handle);
            }
        }
    };

    struct Owner {
        std::shared_ptr<Core> core = std::make_shared<Core>();
        Owner() = default;
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;
        ~Owner()
        {
            auto waiting = std::move(core->waiters);
            core->waiters.clear();
            for (auto& waiter : waiting) {
                detail::Abandon(waiter.promise);
            }
        }
    };

    struct Awaiter {
        std::shared_ptr<Core> core;
        bool await_ready() const noexcept { return core->set; }
        template<class P> void await_suspend(std::coroutine_handle<P> awaiting)
        {
            core->waiters.push_back(detail::Waiter { awaiting, &awaiting.promise() });
        }
        void await_resume() const { }
    };

    static Task<T> Await(std::shared_ptr<Core> core)
    {
        // A named awaiter: g++ 12 destroys a temporary awaiter twice.
        Awaiter awaiter { core };
        co_await awaiter;
        if (core->error) {
            std::rethrow_exception(core->error);
        }
        co_return *core->value;
    }

    std::shared_ptr<Owner> _owner;
};

} // namespace host

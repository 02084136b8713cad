#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace host {

class Scheduler;
class Routine;

struct WaitForSeconds {
    double seconds;
};

struct WaitForOneFrame { };

namespace detail {

enum class WaitKind { None, Seconds, Frame, Routine, Watch, Done };

// A timed wait, by frames when `wakeFrame` is positive and else by the app
// time, that also ends in the first frame in which either flag (when given)
// reads true. The scheduler tests it without resuming the routine, so a long
// wait that can end early costs no resume per frame. The flags must outlive
// the wait.
struct WaitWatching {
    double wakeTime = 0;
    int64_t wakeFrame = 0;
    const bool* first = nullptr;
    const bool* second = nullptr;
};

struct RoutineState;

} // namespace detail

// A handle to a started routine; it reads as not running once the routine
// ended or was killed, and it can be awaited by another routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

private:
    friend class Scheduler;
    friend class Routine;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state)
        : _state(std::move(state))
    {
    }
    std::weak_ptr<detail::RoutineState> _state;
};

// A coroutine run by a Scheduler. Its body may co_await WaitForSeconds,
// WaitForOneFrame, a RoutineHandle (the end of another routine) or another
// Routine (started on the same scheduler, then awaited).
class [[nodiscard]] Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept;
        void return_void() noexcept { }
        void unhandled_exception() noexcept;

        struct Wait {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept { }
            void await_resume() const noexcept { }
        };

        Wait await_transform(WaitForSeconds wait);
        Wait await_transform(WaitForOneFrame wait);
        Wait await_transform(detail::WaitWatching wait);
        Wait await_transform(const RoutineHandle& handle);
        Wait await_transform(Routine&& routine);
    };

    Routine(Routine&& other) noexcept
        : _handle(std::exchange(other._handle, {}))
    {
    }
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            Destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

private:
    friend class Scheduler;
    explicit Routine(std::coroutine_handle<promise_type> handle)
        : _handle(handle)
    {
    }
    void Destroy()
    {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    std::coroutine_handle<promise_type> Release() { return std::exchange(_handle, {}); }

    std::coroutine_handle<promise_type> _handle;
};

namespace detail {

struct RoutineState {
    std::coroutine_handle<Routine::promise_type> handle;
    Scheduler* scheduler = nullptr;
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;
    int64_t wakeFrame = 0;
    int64_t suspendFrame = 0;
    std::weak_ptr<RoutineState> waitOn;
    const bool* watched[2] = { nullptr, nullptr };
    bool running = false; // inside a resume
    bool killed = false;
    bool slow = false;
    // Out of memory inside the routine: rethrown from its resume, where the
    // frame loop's caller can see it, since the promise's error hook cannot throw.
    std::exception_ptr fatal;

    ~RoutineState()
    {
        if (handle) {
            handle.destroy();
        }
    }
};

} // namespace detail

} // namespace host

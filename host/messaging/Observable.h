#pragma once

#include "host/messaging/Observer.h"
#include "host/messaging/Subscription.h"
#include "host/schedule/Cancellation.h"
#include "host/schedule/Routine.h"
#include "host/schedule/Scheduler.h"

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace host {

// The value of a stream that only tells that something happened.
struct Unit {
    bool operator==(const Unit&) const = default;
};

// A push stream. Each Subscribe runs the stream anew for that observer (a
// stream made from a routine starts its own routine per subscription);
// disposing the subscription stops the observer at once, so no callback
// follows, and ends what the stream runs for it.
//
// Main thread only.
template<class T> class Observable {
public:
    using SubscribeFunction = std::function<Subscription(Observer<T>)>;
    using RoutineFunction = std::function<Routine(Observer<T>, CancellationToken)>;

    // A stream whose subscribe runs `subscribe`, which feeds the observer (at
    // once or later) and returns what ends its work for that observer.
    static Observable Create(SubscribeFunction subscribe)
    {
        if (!subscribe) {
            throw std::invalid_argument("Observable::Create needs a subscribe function");
        }
        return Observable(std::make_shared<const SubscribeFunction>(std::move(subscribe)));
    }

    // A stream fed by a routine that starts, on the default scheduler, when
    // the stream is subscribed; its first step runs inside Subscribe.
    // Disposing the subscription cancels the token and kills the routine.
    //
    // The routine outlives the call of `routine`: make it a coroutine
    // function that takes what it needs as parameters, never a coroutine
    // lambda with captures.
    static Observable FromRoutine(RoutineFunction routine)
    {
        if (!routine) {
            throw std::invalid_argument("Observable::FromRoutine needs a routine");
        }
        return Create([routine = std::move(routine)](Observer<T> observer) {
            CancellationTokenSource cancel;
            RoutineHandle handle = Scheduler::Default().RunRoutine(routine(std::move(observer), cancel.Token()));
            return Subscription([cancel, handle]() mutable {
                cancel.Cancel();
                // A running routine belongs to the default scheduler it was
                // started on: a reset of that scheduler ends its routines.
                if (handle.IsRunning()) {
                    Scheduler::Default().Kill(handle);
                }
            });
        });
    }

    Subscription Subscribe(Observer<T> observer) const
    {
        auto inner = std::make_shared<Subscription>((*_subscribe)(observer));
        return Subscription([observer = std::move(observer), inner] {
            observer.Stop();
            inner->Dispose();
        });
    }

    Subscription Subscribe(typename Observer<T>::NextFunction onNext, typename Observer<T>::ErrorFunction onError = {},
        typename Observer<T>::CompletedFunction onCompleted = {}) const
    {
        return Subscribe(Observer<T>(std::move(onNext), std::move(onError), std::move(onCompleted)));
    }

    // The same stream with its values replaced by Unit, for joining streams
    // of different types.
    Observable<Unit> AsUnitObservable() const
    {
        return Observable<Unit>::Create([source = *this](const Observer<Unit>& observer) {
            return source.Subscribe([observer](const T&) { observer.OnNext(Unit {}); },
                [observer](std::exception_ptr error) { observer.OnError(std::move(error)); },
                [observer] { observer.OnCompleted(); });
        });
    }

private:
    explicit Observable(std::shared_ptr<const SubscribeFunction> subscribe)
        : _subscribe(std::move(subscribe))
    {
    }

    std::shared_ptr<const SubscribeFunction> _subscribe;
};

// Fires one Unit on the frame loop `frames` frames after the subscription
// (in the regular step of that frame), then completes; 0 or less fires inside
// Subscribe.
Observable<Unit> TimerFrame(int frames = 1);

} // namespace host

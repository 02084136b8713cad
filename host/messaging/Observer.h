#pragma once

#include "host/engine/Log.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace host {

// The receiving end of a stream: values, then at most one end, an error or
// the completion. Copies share one state; after the end, or after Stop(),
// every call does nothing. An error that has no error callback is written to
// the host's error log.
//
// Main thread only.
template<class T> class Observer {
public:
    using NextFunction = std::function<void(const T&)>;
    using ErrorFunction = std::function<void(std::exception_ptr)>;
    using CompletedFunction = std::function<void()>;

    Observer()
        : _state(std::make_shared<State>())
    {
    }
    explicit Observer(NextFunction onNext, ErrorFunction onError = {}, CompletedFunction onCompleted = {})
        : _state(std::make_shared<State>(State { std::move(onNext), std::move(onError), std::move(onCompleted) }))
    {
    }

    void OnNext(const T& value) const
    {
        if (!_state->stopped && _state->onNext) {
            _state->onNext(value);
        }
    }

    void OnError(std::exception_ptr error) const
    {
        if (_state->stopped) {
            return;
        }
        _state->stopped = true;
        if (_state->onError) {
            _state->onError(std::move(error));
            return;
        }
        try {
            std::rethrow_exception(std::move(error));
        } catch (const std::exception& caught) {
            Log::Error(std::string("Unhandled error in stream: ") + caught.what());
        } catch (...) {
            Log::Error("Unhandled error in stream");
        }
    }

    void OnCompleted() const
    {
        if (_state->stopped) {
            return;
        }
        _state->stopped = true;
        if (_state->onCompleted) {
            _state->onCompleted();
        }
    }

    // Ends the observer without telling it. The callbacks stay alive, since
    // one of them may be the caller.
    void Stop() const { _state->stopped = true; }
    bool IsStopped() const { return _state->stopped; }

private:
    struct State {
        NextFunction onNext;
        ErrorFunction onError;
        CompletedFunction onCompleted;
        bool stopped = false;
    };

    std::shared_ptr<State> _state;
};

} // namespace host

#pragma once

#include "host/messaging/Observable.h"

#include <concepts>
#include <cstddef>
#include <memory>
#include <vector>

namespace host {

// A stream that waits for every source: once all have completed it passes
// one vector with the last value of each source, in the order of the
// sources (a source that completed without a value gives T{}), and
// completes. The first error of any source ends it at once with that error
// and ends the other sources. With no sources it passes an empty vector at
// once.
template<std::default_initializable T> Observable<std::vector<T>> WhenAll(std::vector<Observable<T>> sources)
{
    return Observable<std::vector<T>>::Create([sources = std::move(sources)](Observer<std::vector<T>> observer) {
        struct State {
            Observer<std::vector<T>> observer;
            std::vector<T> values;
            std::vector<bool> completed;
            std::size_t left = 0;
            bool done = false;
            std::vector<Subscription> inner;

            // Ends the sources; their subscriptions hold this state, so
            // dropping them also breaks that cycle.
            void Finish()
            {
                done = true;
                auto ending = std::move(inner);
                inner.clear();
            }
        };

        auto state = std::make_shared<State>();
        state->observer = observer;
        state->values.resize(sources.size());
        state->completed.resize(sources.size(), false);
        state->left = sources.size();
        if (sources.empty()) {
            observer.OnNext({});
            observer.OnCompleted();
            return Subscription();
        }
        state->inner.reserve(sources.size());
        for (std::size_t i = 0; i < sources.size() && !state->done; ++i) {
            // A source may end inside its own Subscribe, before its
            // subscription is stored.
            Subscription subscription = sources[i].Subscribe(
                [state, i](const T& value) {
                    if (!state->done) {
                        state->values[i] = value;
                    }
                },
                [state](std::exception_ptr error) {
                    if (state->done) {
                        return;
                    }
                    state->Finish();
                    state->observer.OnError(std::move(error));
                },
                [state, i] {
                    if (state->done || state->completed[i]) {
                        return;
                    }
                    state->completed[i] = true;
                    if (--state->left == 0) {
                        state->Finish();
                        auto values = std::move(state->values);
                        state->observer.OnNext(values);
                        state->observer.OnCompleted();
                    }
                });
            if (state->done) {
                subscription.Dispose();
            } else {
                state->inner.push_back(std::move(subscription));
            }
        }
        return Subscription([state] { state->Finish(); });
    });
}

} // namespace host

#pragma once

#include "host/messaging/Observable.h"
#include "host/messaging/Observer.h"
#include "host/resources/AsyncOperation.h"
#include "host/resources/Resources.h"
#include "host/schedule/Cancellation.h"
#include "host/schedule/Routine.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace prankcall {

// Asynchronous host operations and resource loads as routines that feed a
// stream's observer, for Observable::FromRoutine.
class ObservableExt {
public:
    using ProgressReceiver = std::function<void(float)>;

    // The operation's progress, frame by frame, then completion.
    // std::invalid_argument naming "asyncOperation" for an empty operation.
    static host::Observable<float> ToObservable(std::shared_ptr<host::AsyncOperation> asyncOperation);

    // Passes the progress each frame until the operation is done (then once
    // more, and completes) or the token is cancelled (then ends silently).
    static host::Routine RunAsyncOperation(std::shared_ptr<host::AsyncOperation> operation,
        host::Observer<float> observer, host::CancellationToken cancel);

    // Loads the resource under `dataPath` as T and passes it (null when
    // nothing is stored there), then completes. Without a progress receiver
    // the asset is taken at once; with one, the progress is reported each
    // frame until the load is done, then once more. An error raised by the
    // receiver goes to the observer and ends the routine. Taking an asset of
    // another type raises host::InvalidCastException out of the routine.
    template<class T>
    static host::Routine LoadResourceAsync(
        std::string dataPath, host::Observer<std::shared_ptr<const T>> observer, ProgressReceiver progress = {})
    {
        auto request = host::Resources::LoadAsync<T>(dataPath);
        if (progress) {
            while (!request->IsDone()) {
                if (!Report(progress, request->Progress(), observer)) {
                    co_return;
                }
                co_await host::WaitForOneFrame {};
            }
            if (!Report(progress, request->Progress(), observer)) {
                co_return;
            }
        }
        observer.OnNext(request->template AssetAs<T>());
        observer.OnCompleted();
    }

private:
    template<class V>
    static bool Report(const ProgressReceiver& progress, float value, const host::Observer<V>& observer)
    {
        try {
            progress(value);
            return true;
        } catch (...) {
            observer.OnError(std::current_exception());
            return false;
        }
    }
};

} // namespace prankcall

/*
 * Turns a host operation into a stream of progress values. ToObservable wraps RunAsyncOperation,
 * which polls the operation once per frame.
 */
#include "src/core/ObservableExt.h"

#include <stdexcept>

namespace prankcall {

host::Observable<float> ObservableExt::ToObservable(std::shared_ptr<host::AsyncOperation> asyncOperation)
{
    // Checked here so that the error reaches the caller directly, before a stream exists.
    if (!asyncOperation) {
        throw std::invalid_argument("Value cannot be null. (Parameter 'asyncOperation')");
    }
    // The lambda's shared pointer keeps the operation alive as long as the stream holds the
    // routine.
    return host::Observable<float>::FromRoutine(
        [asyncOperation = std::move(asyncOperation)](host::Observer<float> observer, host::CancellationToken cancel) {
            return RunAsyncOperation(asyncOperation, std::move(observer), std::move(cancel));
        });
}

host::Routine ObservableExt::RunAsyncOperation(
    std::shared_ptr<host::AsyncOperation> operation, host::Observer<float> observer, host::CancellationToken cancel)
{
    if (!operation) {
        throw std::invalid_argument("Value cannot be null. (Parameter 'asyncOperation')");
    }
    while (!operation->IsDone() && !cancel.IsCancellationRequested()) {
        observer.OnNext(operation->Progress());
        co_await host::WaitForOneFrame {};
    }
    // Cancellation wins even when the operation is done as well: no last value and no completion.
    if (cancel.IsCancellationRequested()) {
        co_return;
    }
    // An operation that is already done skips the loop, so its observer gets just this value, then
    // completion.
    observer.OnNext(operation->Progress());
    observer.OnCompleted();
}

} // namespace prankcall

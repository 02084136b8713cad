/*
 * Waits out the frames in a coroutine, then emits once and completes.
 */
#include "host/messaging/Observable.h"

namespace host {

namespace {

// Parameters live in the coroutine frame, so they outlast the lambda that starts it.
Routine CountFrames(int frames, Observer<Unit> observer, CancellationToken /*cancel*/)
{
    for (int i = 0; i < frames; ++i) {
        co_await WaitForOneFrame {};
    }
    observer.OnNext(Unit {});
    observer.OnCompleted();
}

} // namespace

Observable<Unit> TimerFrame(int frames)
{
    return Observable<Unit>::FromRoutine([frames](Observer<Unit> observer, CancellationToken cancel) {
        return CountFrames(frames, std::move(observer), std::move(cancel));
    });
}

} // namespace host

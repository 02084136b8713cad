/*
 * Checks observable streams, the joining of several with WhenAll, and timers that count frames.
 * Most streams here come from the Counter routine, which moves on as the tests step the engine, so
 * values and ends can be pinned to exact frames. Seen and SeenAll record what a subscriber gets,
 * while FrameProbe and the scheduler's running count show whether the routines behind it are gone.
 * Dispose has to silence the callbacks and also end the routine.
 */
#include "host/messaging/Observable.h"
#include "host/messaging/WhenAll.h"

#include "host/engine/Engine.h"
#include "host/schedule/Scheduler.h"
#include "tests/support/HostTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using host::CancellationToken;
using host::Engine;
using host::Observable;
using host::Observer;
using host::Routine;
using host::Subscription;
using host::Unit;

// Counts its own destruction: lives in a routine's frame, so it tells when
// the routine is gone.
struct FrameProbe {
    // Shared with the fixture, so the count can still be read after the routine's frame has been
    // destroyed.
    std::shared_ptr<int> destroyed;
    explicit FrameProbe(std::shared_ptr<int> counter)
        : destroyed(std::move(counter))
    {
    }
    // Moving empties the source's pointer, so a probe that was moved from counts nothing on
    // destruction. However often the probe is passed along, one routine adds exactly one.
    FrameProbe(FrameProbe&& other) noexcept = default;
    FrameProbe(const FrameProbe&) = delete;
    ~FrameProbe()
    {
        if (destroyed) {
            ++*destroyed;
        }
    }
};

// Passes first, first + 1, ... one value per frame, `count` values in all,
// the first at once; then completes or, with `fail`, errors.
Routine Counter(int first, int count, bool fail, Observer<int> observer, CancellationToken cancel, FrameProbe probe)
{
    (void)probe;
    // The wait follows the last value as well, so the end comes one frame after it. With first 10
    // and count 3, the routine passes 10 on subscribing, 11 and 12 in the next two frames, and
    // completes in the third.
    for (int i = 0; i < count; ++i) {
        observer.OnNext(first + i);
        co_await host::WaitForOneFrame {};
        if (cancel.IsCancellationRequested()) {
            // Marks that the routine ran on after cancellation. No test expects a -1, so one that
            // got through to a subscriber would fail the comparison.
            observer.OnNext(-1);
        }
    }
    if (fail) {
        observer.OnError(std::make_exception_ptr(std::runtime_error("counter failed")));
    } else {
        observer.OnCompleted();
    }
}

// What a subscriber saw.
struct Seen {
    // Watch hands out callbacks that point at this object, so it must stay in place and outlive
    // the subscription. The tests declare it first, which makes it the last to be destroyed.
    std::vector<int> values;
    std::vector<std::string> errors;
    int completions = 0;

    Subscription Watch(const Observable<int>& stream)
    {
        return stream.Subscribe([this](const int& value) { values.push_back(value); },
            [this](std::exception_ptr error) {
                try {
                    // An exception_ptr cannot be inspected directly; rethrowing it is the way to
                    // get at the message.
                    std::rethrow_exception(error);
                } catch (const std::exception& caught) {
                    errors.emplace_back(caught.what());
                }
            },
            [this] { ++completions; });
    }
};

class StreamTest : public testing_support::HostTest {
protected:
    Observable<int> Counting(int first, int count, bool fail = false)
    {
        // The function runs once for each subscription and builds a new Counter with its own
        // probe. The captures are copies, so the stream does not depend on this call's arguments,
        // while the counter behind the probes stays common to them.
        return Observable<int>::FromRoutine(
            [=, counter = routinesDestroyed](Observer<int> observer, CancellationToken cancel) {
                return Counter(first, count, fail, std::move(observer), std::move(cancel), FrameProbe(counter));
            });
    }

    std::shared_ptr<int> routinesDestroyed = std::make_shared<int>(0);
};

TEST_F(StreamTest, AStreamFromARoutinePassesItsValuesOverFrames)
{
    Seen seen;
    auto subscription = seen.Watch(Counting(10, 3));
    // The first value arrives inside Subscribe, before any step.
    EXPECT_EQ(seen.values, (std::vector<int> { 10 }));

    Engine::Step();
    EXPECT_EQ(seen.values, (std::vector<int> { 10, 11 }));
    Engine::Step();
    EXPECT_EQ(seen.values, (std::vector<int> { 10, 11, 12 }));
    // The last value is in, but the routine is still in its final wait, so completion has to take
    // one more step.
    EXPECT_EQ(seen.completions, 0);
    Engine::Step();
    EXPECT_EQ(seen.completions, 1);
    EXPECT_EQ(*routinesDestroyed, 1);
    EXPECT_TRUE(seen.errors.empty());
}

TEST_F(StreamTest, EachSubscriptionRunsItsOwnRoutine)
{
    auto stream = Counting(0, 2);
    Seen first;
    Seen second;
    auto a = first.Watch(stream);
    Engine::Step();
    auto b = second.Watch(stream);
    // The second subscription starts one frame later with its own 0. The first completes in the
    // first of these two frames and the second in the other, so neither has taken values from its
    // neighbour.
    Engine::StepFrames(2);
    EXPECT_EQ(first.values, (std::vector<int> { 0, 1 }));
    EXPECT_EQ(second.values, (std::vector<int> { 0, 1 }));
    EXPECT_EQ(first.completions + second.completions, 2);
}

TEST_F(StreamTest, DisposingTheSubscriptionKillsTheRoutine)
{
    Seen seen;
    auto subscription = seen.Watch(Counting(0, 100));
    Engine::Step();
    EXPECT_EQ(host::Scheduler::Default().RunningCount(), 1u);

    subscription.Dispose();
    // The routine's frame is destroyed within Dispose itself, without waiting for another engine
    // step.
    EXPECT_EQ(*routinesDestroyed, 1);
    EXPECT_EQ(host::Scheduler::Default().RunningCount(), 0u);
    Engine::StepFrames(3);
    EXPECT_EQ(seen.values, (std::vector<int> { 0, 1 }));
    EXPECT_EQ(seen.completions, 0);
}

TEST_F(StreamTest, DisposingFromInsideAValueEndsTheStreamThere)
{
    std::vector<int> values;
    Subscription subscription;
    subscription = Counting(0, 100).Subscribe([&](const int& value) {
        values.push_back(value);
        // Value 0 arrives inside Subscribe, before the result has been assigned to the variable.
        // Value 1 comes with the first step, when there is a subscription to dispose.
        if (value == 1) {
            subscription.Dispose();
        }
    });
    Engine::StepFrames(4);
    // The routine's own check of the cancelled token (-1) is not passed on.
    EXPECT_EQ(values, (std::vector<int> { 0, 1 }));
    EXPECT_EQ(*routinesDestroyed, 1);
}

TEST_F(StreamTest, AnErrorEndsTheStreamAndIsLoggedWhenNobodyTakesIt)
{
    Seen seen;
    auto taken = seen.Watch(Counting(0, 1, true));
    // Subscribes without an error handler, so this stream's failure goes to the log, whereas the
    // one watched above is handed to its subscriber and not logged.
    auto untaken = Counting(5, 1, true).Subscribe([](const int&) {});
    Engine::Step();

    EXPECT_EQ(seen.errors, (std::vector<std::string> { "counter failed" }));
    EXPECT_EQ(seen.completions, 0);
    EXPECT_EQ(
        LogTexts(host::LogLevel::Error), (std::vector<std::string> { "Unhandled error in stream: counter failed" }));
}

TEST_F(StreamTest, AnObserverIgnoresEverythingAfterItsEnd)
{
    Seen seen;
    auto subscription = seen.Watch(Observable<int>::Create([](Observer<int> observer) {
        observer.OnNext(1);
        observer.OnCompleted();
        // The stream has completed, so this value, the error and the second completion are
        // dropped. The late error must not reach the log as unhandled either, or be counted by the
        // subscriber.
        observer.OnNext(2);
        observer.OnError(std::make_exception_ptr(std::runtime_error("late")));
        observer.OnCompleted();
        // An empty subscription serves a source that has nothing to clean up.
        return Subscription();
    }));
    EXPECT_EQ(seen.values, (std::vector<int> { 1 }));
    EXPECT_EQ(seen.completions, 1);
    EXPECT_TRUE(seen.errors.empty());
}

TEST_F(StreamTest, NoCallbackFollowsTheDisposeEvenWhenTheSourceGoesOn)
{
    // A source that keeps its observer and ignores the end of the subscription.
    std::vector<Observer<int>> kept;
    auto stream = Observable<int>::Create([&kept](Observer<int> observer) {
        // Keeps a copy that lasts beyond Subscribe, so the test can go on sending after the
        // subscriber has left.
        kept.push_back(observer);
        return Subscription();
    });
    Seen seen;
    auto subscription = seen.Watch(stream);
    kept.front().OnNext(1);
    subscription.Dispose();
    // The source was never told to stop, so it is the observer itself that must drop this value
    // and the completion after it.
    kept.front().OnNext(2);
    kept.front().OnCompleted();
    EXPECT_EQ(seen.values, (std::vector<int> { 1 }));
    EXPECT_EQ(seen.completions, 0);
}

TEST_F(StreamTest, RefusesEmptyFunctions)
{
    EXPECT_THROW(Observable<int>::Create(nullptr), std::invalid_argument);
    EXPECT_THROW(Observable<int>::FromRoutine(nullptr), std::invalid_argument);
}

class WhenAllTest : public StreamTest {
protected:
    // Collects whole result vectors, so the tests can tell a single empty result from no result at
    // all.
    struct SeenAll {
        std::vector<std::vector<int>> results;
        std::vector<std::string> errors;
        int completions = 0;
    };

    // The callbacks refer to the caller's record, which therefore has to outlive the returned
    // subscription.
    Subscription Watch(const Observable<std::vector<int>>& stream, SeenAll& seen)
    {
        return stream.Subscribe([&seen](const std::vector<int>& values) { seen.results.push_back(values); },
            [&seen](std::exception_ptr error) {
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& caught) {
                    seen.errors.emplace_back(caught.what());
                }
            },
            [&seen] { ++seen.completions; });
    }
};

TEST_F(WhenAllTest, PassesTheLastValueOfEachSourceOnceAllHaveCompleted)
{
    // The second source ends first; the values still come in source order.
    SeenAll seen;
    // The second source completes in the first step with 20 and has to wait. The first passes 12
    // in the second step and completes in the third, and only then does the single result { 12, 20
    // } appear; 10 and 11 are not passed on.
    auto subscription = Watch(host::WhenAll<int>({ Counting(10, 3), Counting(20, 1) }), seen);
    Engine::Step();
    EXPECT_TRUE(seen.results.empty());
    Engine::Step();
    EXPECT_TRUE(seen.results.empty());
    Engine::Step();
    EXPECT_EQ(seen.results, (std::vector<std::vector<int>> { { 12, 20 } }));
    EXPECT_EQ(seen.completions, 1);
}

TEST_F(WhenAllTest, SourcesThatEndInsideSubscribe)
{
    // Makes a source that has completed before its Subscribe returns. The first one ends before
    // the second has been subscribed to, and the join must not take that for the end of them all.
    auto immediate = [](int value) {
        return Observable<int>::Create([value](Observer<int> observer) {
            observer.OnNext(value);
            observer.OnCompleted();
            return Subscription();
        });
    };
    SeenAll seen;
    auto subscription = Watch(host::WhenAll<int>({ immediate(1), immediate(2) }), seen);
    EXPECT_EQ(seen.results, (std::vector<std::vector<int>> { { 1, 2 } }));
    EXPECT_EQ(seen.completions, 1);
}

TEST_F(WhenAllTest, WithNoSourcesPassesAnEmptyVectorAtOnce)
{
    SeenAll seen;
    auto subscription = Watch(host::WhenAll<int>({}), seen);
    // Expects one result that is itself an empty vector, followed by completion.
    EXPECT_EQ(seen.results, (std::vector<std::vector<int>> { {} }));
    EXPECT_EQ(seen.completions, 1);
}

TEST_F(WhenAllTest, TheFirstErrorEndsItAndTheOtherSources)
{
    SeenAll seen;
    // The middle source passes 0 on subscribing and fails in the first step. That ends its
    // neighbours in the same step, although they had many values to go, so three routines are
    // destroyed and no result is passed.
    auto subscription = Watch(host::WhenAll<int>({ Counting(0, 50), Counting(0, 1, true), Counting(0, 50) }), seen);
    Engine::Step();
    EXPECT_EQ(seen.errors, (std::vector<std::string> { "counter failed" }));
    EXPECT_TRUE(seen.results.empty());
    EXPECT_EQ(seen.completions, 0);
    EXPECT_EQ(*routinesDestroyed, 3);
    EXPECT_EQ(host::Scheduler::Default().RunningCount(), 0u);
}

TEST_F(WhenAllTest, AnErrorInsideSubscribeStopsSubscribingTheRest)
{
    auto failing = Observable<int>::Create([](Observer<int> observer) {
        observer.OnError(std::make_exception_ptr(std::runtime_error("at once")));
        return Subscription();
    });
    SeenAll seen;
    // The first source is already running when the second fails inside Subscribe, so it has to be
    // ended. The count of 1 shows that the third was not started: had it been started and killed,
    // the count would be 2.
    auto subscription = Watch(host::WhenAll<int>({ Counting(0, 50), failing, Counting(0, 50) }), seen);
    EXPECT_EQ(seen.errors, (std::vector<std::string> { "at once" }));
    EXPECT_EQ(*routinesDestroyed, 1);
    EXPECT_EQ(host::Scheduler::Default().RunningCount(), 0u);
}

TEST_F(WhenAllTest, DisposingItEndsEverySource)
{
    SeenAll seen;
    auto subscription = Watch(host::WhenAll<int>({ Counting(0, 50), Counting(0, 50) }), seen);
    Engine::Step();
    subscription.Dispose();
    EXPECT_EQ(*routinesDestroyed, 2);
    // Sixty frames are more than the fifty each source would have needed, so a join that was still
    // alive would have produced its result by now.
    Engine::StepFrames(60);
    EXPECT_TRUE(seen.results.empty());
    EXPECT_EQ(seen.completions, 0);
}

TEST_F(WhenAllTest, JoinsStreamsOfDifferentTypesAsUnits)
{
    auto text = Observable<std::string>::Create([](Observer<std::string> observer) {
        observer.OnNext("catalogue");
        observer.OnCompleted();
        return Subscription();
    });
    int results = 0;
    int completions = 0;
    // Turning both streams into units lets an int stream and a string stream share one join. The
    // text ends on subscribing and the counter in the second step, so nothing arrives after the
    // first; then one vector of two units adds 2 to results.
    auto subscription
        = host::WhenAll<Unit>({ Counting(0, 2).AsUnitObservable(), text.AsUnitObservable() })
              .Subscribe([&](const std::vector<Unit>& units) { results += static_cast<int>(units.size()); }, {},
                  [&] { ++completions; });
    Engine::Step();
    EXPECT_EQ(results, 0);
    Engine::Step();
    EXPECT_EQ(results, 2);
    EXPECT_EQ(completions, 1);
}

class TimerFrameTest : public StreamTest, public testing::WithParamInterface<int> { };

TEST_P(TimerFrameTest, FiresOnceAfterExactlyTheGivenFrames)
{
    const int frames = GetParam();
    std::vector<int64_t> firedAt;
    int completions = 0;
    auto subscription = host::TimerFrame(frames).Subscribe(
        [&](const Unit&) { firedAt.push_back(Engine::FrameCount()); }, {}, [&] { ++completions; });
    const int64_t start = Engine::FrameCount();
    // Stops one frame short of the due one; for a timer of 1 frame that is no step at all.
    Engine::StepFrames(frames - 1);
    EXPECT_TRUE(firedAt.empty());
    // The first of these three frames is the due one, start + frames. The other two would reveal a
    // timer that fires again.
    Engine::StepFrames(3);
    EXPECT_EQ(firedAt, (std::vector<int64_t> { start + frames }));
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Frames, TimerFrameTest, testing::Values(1, 2, 5));

TEST_F(StreamTest, ATimerOfNoFramesFiresInsideSubscribe)
{
    int fired = 0;
    auto subscription = host::TimerFrame(0).Subscribe([&](const Unit&) { ++fired; });
    // No engine step has run, so the timer must have fired during the Subscribe call.
    EXPECT_EQ(fired, 1);
}

TEST_F(StreamTest, ATimerSubscribedDuringAFrameCountsFromThatFrame)
{
    std::vector<int64_t> firedAt;
    std::optional<Subscription> subscription;
    int64_t subscribedIn = 0;
    const int hook = Engine::AddFrameHook(host::FramePhase::Regular, [&] {
        // The hook runs in each of the three frames, but the filled optional keeps it from
        // subscribing a second time.
        if (!subscription) {
            subscribedIn = Engine::FrameCount();
            subscription = host::TimerFrame(1).Subscribe([&](const Unit&) { firedAt.push_back(Engine::FrameCount()); });
        }
    });
    Engine::StepFrames(3);
    // The hook refers to this test's locals, so it has to be removed before they go out of scope.
    Engine::RemoveFrameHook(hook);
    // A timer of 1 frame must not fire within the frame that subscribed it, but in the one after.
    EXPECT_EQ(firedAt, (std::vector<int64_t> { subscribedIn + 1 }));
}

TEST_F(StreamTest, ADisposedTimerNeverFires)
{
    int fired = 0;
    auto subscription = host::TimerFrame(2).Subscribe([&](const Unit&) { ++fired; });
    Engine::Step();
    // One of the two frames has passed, so the timer is disposed while still pending; the five
    // steps that follow go well past its due frame.
    subscription.Dispose();
    Engine::StepFrames(5);
    EXPECT_EQ(fired, 0);
}

} // namespace

/*
 * Drives coroutines through the frame loop by hand and checks in which frame each wait ends.
 * Routines are started on a Scheduler and end by finishing, throwing or being killed; Tasks run as
 * soon as they are called and are resumed by the frame loop or by a completion source. Time passes
 * only when a test calls Step, StepFrames or RunFor, which is why exact frame numbers can be
 * expected. The clock, the default scheduler and the log are shared by the process, so tests that
 * loop over cases reset them at each turn. Many coroutines write to locals of the test by
 * reference, and those locals must outlive them.
 */
#include "host/schedule/Scheduler.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/schedule/Task.h"
#include "host/schedule/Timing.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <new>
#include <string>
#include <vector>

namespace {

using host::Engine;
using host::Routine;
using host::Scheduler;
using host::Task;

class SchedulerTest : public testing_support::HostTest { };

Routine Steps(std::vector<std::string>& log)
{
    log.push_back("first");
    co_await host::WaitForOneFrame {};
    log.push_back("second");
    co_await host::WaitForSeconds { 1.0 };
    log.push_back("third");
}

TEST_F(SchedulerTest, FirstStepRunsAtOnceThenResumesOnTheFrameLoop)
{
    std::vector<std::string> log;
    // RunRoutine runs the body up to its first co_await before it returns, so "first" is logged
    // without any frame.
    auto handle = Scheduler::Default().RunRoutine(Steps(log));
    EXPECT_THAT(log, testing::ElementsAre("first"));
    EXPECT_TRUE(handle.IsRunning());
    Engine::Step();
    EXPECT_THAT(log, testing::ElementsAre("first", "second"));
    Engine::RunFor(0.5);
    EXPECT_EQ(log.size(), 2U);
    // 0.5 and 0.6 seconds add up to 1.1, past the one second wait with some room for frame
    // rounding.
    Engine::RunFor(0.6);
    EXPECT_EQ(log.size(), 3U);
    EXPECT_FALSE(handle.IsRunning());
}

Routine WaitOneSecond(double& resumedAt)
{
    co_await host::WaitForSeconds { 1.0 };
    resumedAt = Engine::Time();
}

TEST_F(SchedulerTest, AOneSecondWaitEndsOnTheFirstFrameAtOrPastOneSecond)
{
    for (int rate : { 30, 60, 7 }) {
        // Restarts the clock at zero, so that the time of resumption can be compared with 1.0
        // directly.
        host::ProcessState::ResetAll();
        host::Application::SetTargetFrameRate(rate);
        double resumedAt = -1;
        Scheduler::Default().RunRoutine(WaitOneSecond(resumedAt));
        int frames = 0;
        // The cap turns a wait that never ends into a failed check, as resumedAt is still -1,
        // instead of a hang.
        while (resumedAt < 0 && frames < 1000) {
            Engine::Step();
            ++frames;
        }
        const double frame = 1.0 / rate;
        // Together the two checks single out one frame: this one is at or past one second and the
        // one before it was not. At 7 frames a second that is frame 7, since frame 6 is at about
        // 0.857. The 1e-9 absorbs rounding in the summed frame times.
        EXPECT_GE(resumedAt + 1e-9, 1.0) << rate;
        EXPECT_LT(resumedAt - frame, 1.0 - 1e-9) << rate;
    }
}

// Counts after the wait, so the run inside RunRoutine adds nothing and three frames give 3.
// CountTicks counts before its wait and is one ahead.
Routine Forever(int& resumes)
{
    while (true) {
        co_await host::WaitForOneFrame {};
        ++resumes;
    }
}

TEST_F(SchedulerTest, AKilledRoutineNeverResumes)
{
    int resumes = 0;
    auto handle = Scheduler::Default().RunRoutine(Forever(resumes));
    Engine::StepFrames(3);
    EXPECT_EQ(resumes, 3);
    Scheduler::Default().Kill(handle);
    EXPECT_FALSE(handle.IsRunning());
    Engine::StepFrames(3);
    EXPECT_EQ(resumes, 3);
}

// Takes the handle by reference because it is assigned only once RunRoutine has returned. The
// first wait makes sure that has happened before Kill reads it.
Routine KillsItself(Scheduler& scheduler, host::RoutineHandle& self, int& after)
{
    co_await host::WaitForOneFrame {};
    scheduler.Kill(self);
    // Kill does not cut the body short: it runs on to this wait and is never resumed from it, so
    // `after` stays 0.
    co_await host::WaitForOneFrame {};
    ++after;
}

TEST_F(SchedulerTest, ARoutineCanKillItself)
{
    int after = 0;
    host::RoutineHandle self;
    self = Scheduler::Default().RunRoutine(KillsItself(Scheduler::Default(), self, after));
    Engine::StepFrames(3);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(self.IsRunning());
}

Routine Child(std::vector<std::string>& log)
{
    log.push_back("child start");
    co_await host::WaitForOneFrame {};
    co_await host::WaitForOneFrame {};
    log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log)
{
    // The child's first step runs within this await, so "child start" is logged before any frame
    // passes.
    co_await Child(log);
    log.push_back("parent after child");
}

TEST_F(SchedulerTest, ARoutineWaitsForTheEndOfAnother)
{
    std::vector<std::string> log;
    Scheduler::Default().RunRoutine(Parent(log));
    EXPECT_THAT(log, testing::ElementsAre("child start"));
    // The child needs two frames. The other two leave room for the parent to resume, whose exact
    // frame is not checked here.
    Engine::StepFrames(4);
    EXPECT_THAT(log, testing::ElementsAre("child start", "child end", "parent after child"));
}

Routine CountTicks(int& ticks)
{
    while (true) {
        ++ticks;
        co_await host::WaitForOneFrame {};
    }
}

// Goes through one of three waits and stores the frame in which it ended, so that one test can
// hold them all to the same rule.
Routine WaitThenRecord(int kind, host::RoutineHandle other, int64_t& resumedAt)
{
    switch (kind) {
    case 0:
        co_await host::WaitForSeconds { 0 };
        break;
    case 1:
        co_await host::WaitForOneFrame {};
        break;
    default:
        co_await other;
        break;
    }
    resumedAt = Engine::FrameCount();
}

// Polls once a frame, so it ends in the tick of the very frame in which the flag was set.
Routine EndNow(bool& end)
{
    while (!end) {
        co_await host::WaitForOneFrame {};
    }
}

TEST_F(SchedulerTest, AWaitBegunBeforeTheTickOfAFrameHoldsFromTheNextFrameOn)
{
    struct Case {
        const char* what;
        int kind;
    };
    const Case cases[] = {
        { "a zero second wait", 0 },
        { "a one frame wait", 1 },
        { "the end of a routine that ends in that frame's tick", 2 },
    };
    for (const Case& c : cases) {
        host::ProcessState::ResetAll();
        bool end = false;
        // Listed first, so that it ends before the waiting routine is tested.
        const auto other = Scheduler::Default().RunRoutine(EndNow(end));
        Engine::StepFrames(2);
        int64_t startedIn = -1;
        int64_t resumedAt = -1;
        // Runs at the start of a frame, before its regular step.
        Engine::PostToNextFrame([&] {
            startedIn = Engine::FrameCount();
            // The flag is set before this frame's tick, so `other` ends in that tick while the new
            // wait is already registered.
            end = true;
            Scheduler::Default().RunRoutine(WaitThenRecord(c.kind, other, resumedAt));
        });
        Engine::StepFrames(3);
        // Two frames have passed, so the callback runs in frame 3 and each wait must end in frame
        // 4. Resuming in the tick of frame 3 would give a wait of less than a frame.
        EXPECT_EQ(resumedAt, startedIn + 1) << c.what;
        EXPECT_FALSE(other.IsRunning()) << c.what;
    }
}

TEST_F(SchedulerTest, TheSlowerTickRunsLessOftenThanEveryFrame)
{
    host::Application::SetTargetFrameRate(60);
    int regular = 0;
    int slow = 0;
    Scheduler::Default().RunRoutine(CountTicks(regular));
    Scheduler::Default().RunRoutine(CountTicks(slow), host::Segment::SlowUpdate);
    Engine::RunFor(2.0);
    // 120 frames in two seconds plus the first run at the start.
    EXPECT_EQ(regular, 121);
    EXPECT_GT(slow, 5);
    // The bounds are loose on purpose: between 6 and 29 runs pass, so the slower tick can be tuned
    // without touching the test.
    EXPECT_LT(slow, regular / 4);
}

TEST_F(SchedulerTest, RoutinesOfATimingComponentEndWithItsObject)
{
    auto& object = host::GameObject::Create("root");
    auto& timing = object.AddComponent<host::Timing>();
    int resumes = 0;
    auto handle = timing.RunRoutine(Forever(resumes));
    Engine::StepFrames(2);
    Engine::Destroy(object);
    Engine::Step();
    // Read after the step that carries out the destruction, so it does not matter whether the
    // routine still ran in that frame.
    const int atDestroy = resumes;
    Engine::StepFrames(2);
    EXPECT_EQ(resumes, atDestroy);
    EXPECT_FALSE(handle.IsRunning());
}

Routine Throws()
{
    // Waiting first makes the exception arise in the frame loop and not inside RunRoutine.
    co_await host::WaitForOneFrame {};
    throw std::runtime_error("routine failed");
}

TEST_F(SchedulerTest, ARoutineThatThrowsEndsWithAnErrorLine)
{
    auto handle = Scheduler::Default().RunRoutine(Throws());
    // The exception must not leave Step: it ends the routine and becomes a log line.
    Engine::Step();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(host::Log::Contains("routine failed"));
}

Routine RunsOutOfMemory()
{
    co_await host::WaitForOneFrame {};
    throw std::bad_alloc();
}

TEST_F(SchedulerTest, OutOfMemoryInARoutineReachesTheFrameLoopsCaller)
{
    int resumes = 0;
    auto failing = Scheduler::Default().RunRoutine(RunsOutOfMemory());
    auto other = Scheduler::Default().RunRoutine(Forever(resumes));
    // Unlike other exceptions, bad_alloc is passed on to whoever steps the engine, though the
    // routine that threw still counts as ended.
    EXPECT_THROW(Engine::Step(), std::bad_alloc);
    EXPECT_FALSE(failing.IsRunning());
    // The scheduler goes on with the routines left.
    Engine::StepFrames(2);
    EXPECT_TRUE(other.IsRunning());
    // At least 2 and not exactly 3, because the exception may have cut the first frame short
    // before this routine had its turn.
    EXPECT_GE(resumes, 2);
}

// Tasks.

Task<int> Immediate(int value)
{
    co_return value;
}

Task<long long> SumChain(int count)
{
    long long sum = 0;
    for (int i = 0; i < count; ++i) {
        // Immediate is already finished when it is awaited, so the loop goes on without a frame.
        // If each await resumed through a nested call, 100,000 of them would pile up on the stack.
        sum += co_await Immediate(i);
    }
    co_return sum;
}

TEST_F(SchedulerTest, ALongChainOfTasksThatFinishAtOnceNeverGrowsTheStack)
{
    auto task = SumChain(100000);
    ASSERT_TRUE(task.IsCompleted());
    // The sum of 0 to 99,999 is 100,000 * 99,999 / 2 = 4,999,950,000, too large for a 32-bit int.
    EXPECT_EQ(task.Result(), 4999950000LL);
}

// Awaits the previous link and lets it go before finishing, so that freeing
// the chain does not nest either.
Task<int> Link(Task<int> previous)
{
    int value = 0;
    {
        Task<int> awaited = std::move(previous);
        value = co_await awaited;
    }
    co_return value + 1;
}

// 100,000 tasks, each awaiting the one before, all suspended on one source:
// setting it completes every one of them at once, one resuming the next.
// Resuming each continuation from inside the finished task would nest 100,000
// frames deep and overflow the stack of an unoptimised sanitizer build.
TEST_F(SchedulerTest, ACascadeOfOneHundredThousandCompletionsRunsFromOneLoop)
{
    constexpr int links = 100000;
    host::TaskCompletionSource<int> source;
    Task<int> chain = source.GetTask();
    for (int i = 0; i < links; ++i) {
        // Each Link runs at once, takes over the previous task and suspends on it, so only the
        // newest task is held here.
        chain = Link(std::move(chain));
    }
    EXPECT_FALSE(chain.IsCompleted());
    // The whole chain finishes inside this call, without a frame. The source gives 0 and each link
    // adds 1, so the result equals the number of links.
    source.TrySetResult(0);
    ASSERT_TRUE(chain.IsCompleted());
    EXPECT_EQ(chain.Result(), links);
}

Task<int> AfterDelay(double seconds, int value, host::CancellationToken token = {})
{
    co_await host::Delay(seconds, token);
    co_return value;
}

Task<long long> DelayedChain(int count)
{
    long long sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += co_await AfterDelay(0, i);
    }
    co_return sum;
}

// Each level calls the next before it suspends, so the calls do nest on the way down. Only the
// innermost waits for a frame, and the way back up is what the test is about: depth 2 returns 1 +
// 1 + 0 = 2.
Task<int> Nested(int depth)
{
    if (depth == 0) {
        co_await host::NextFrame();
        co_return 0;
    }
    co_return 1 + co_await Nested(depth - 1);
}

TEST_F(SchedulerTest, CompletionsResumedFromTheFrameLoopDoNotNest)
{
    auto task = Nested(2000);
    EXPECT_FALSE(task.IsCompleted());
    Engine::Step();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 2000);

    // Even a zero delay takes a frame, so 50 delays one after the other need 50 frames. The
    // numbers 0 to 49 add up to 1225.
    auto chain = DelayedChain(50);
    Engine::StepFrames(50);
    ASSERT_TRUE(chain.IsCompleted());
    EXPECT_EQ(chain.Result(), 1225);
}

TEST_F(SchedulerTest, DelayResumesOnTheFrameLoop)
{
    auto task = AfterDelay(1.0, 7);
    EXPECT_FALSE(task.IsCompleted());
    Engine::RunFor(0.9);
    EXPECT_FALSE(task.IsCompleted());
    // 0.9 and 0.2 seconds make 1.1, just past the delay.
    Engine::RunFor(0.2);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 7);
}

TEST_F(SchedulerTest, ACascadeStartedByTheFrameLoopRunsFromOneLoop)
{
    constexpr int links = 100000;
    Task<int> chain = AfterDelay(0.5, 0);
    for (int i = 0; i < links; ++i) {
        chain = Link(std::move(chain));
    }
    // 0.4 seconds fall short of the 0.5 second delay, and the next 0.2 pass it. The cascade then
    // starts inside a frame and not from a TrySetResult call in the test.
    Engine::RunFor(0.4);
    EXPECT_FALSE(chain.IsCompleted());
    Engine::RunFor(0.2);
    ASSERT_TRUE(chain.IsCompleted());
    EXPECT_EQ(chain.Result(), links);
}

Task<std::string> CatchCancel(double seconds, host::CancellationToken token, int64_t& raisedAtFrame)
{
    try {
        co_await host::Delay(seconds, token);
    } catch (const host::OperationCanceledException&) {
        raisedAtFrame = Engine::FrameCount();
        co_return "canceled";
    }
    co_return "finished";
}

TEST_F(SchedulerTest, ACancelledDelayRaisesAtTheAwaitOnALaterFrame)
{
    host::CancellationTokenSource source;
    int64_t raisedAt = -1;
    auto task = CatchCancel(10.0, source.Token(), raisedAt);
    Engine::StepFrames(2);
    source.Cancel();
    // Cancel only marks the request. The exception is raised at the await when the next frame
    // tests the wait, which is frame 3 after the two steps above.
    EXPECT_FALSE(task.IsCompleted());
    Engine::Step();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), "canceled");
    EXPECT_EQ(raisedAt, 3);

    host::CancellationTokenSource already;
    already.Cancel();
    // A token cancelled beforehand makes the delay fail at once, so the task is complete without a
    // step.
    auto immediate = CatchCancel(10.0, already.Token(), raisedAt);
    ASSERT_TRUE(immediate.IsCompleted());
    EXPECT_EQ(immediate.Result(), "canceled");
}

Task<void> FailLater()
{
    co_await host::NextFrame();
    throw std::runtime_error("nobody listens");
}

TEST_F(SchedulerTest, ATaskStartedAndLeftLogsTheErrorItEndsWith)
{
    // Nobody can await the task after Forget, so its error goes to the log when it ends, one frame
    // later.
    FailLater().Forget();
    EXPECT_FALSE(host::Log::Contains("nobody listens"));
    Engine::Step();
    EXPECT_TRUE(host::Log::Contains("Unobserved task error: nobody listens"));
}

Task<std::string> CatchFailure()
{
    try {
        // Awaiting hands the error to this coroutine, which counts as observing it and keeps it
        // out of the log.
        co_await FailLater();
    } catch (const std::runtime_error& error) {
        co_return error.what();
    }
    co_return "";
}

TEST_F(SchedulerTest, AnAwaitedErrorIsNotLoggedAsUnobserved)
{
    auto outer = CatchFailure();
    Engine::Step();
    EXPECT_EQ(outer.Result(), "nobody listens");
    EXPECT_FALSE(host::Log::Contains("Unobserved"));
}

// Takes the source by value; the copy shares its state with the original, so setting the result on
// the test's own source resumes this task.
Task<int> PlusOne(host::TaskCompletionSource<int> from)
{
    co_return 1 + co_await from.GetTask();
}

TEST_F(SchedulerTest, TaskCompletionSourceResumesItsAwaiters)
{
    host::TaskCompletionSource<int> source;
    auto waiting = PlusOne(source);
    EXPECT_FALSE(waiting.IsCompleted());
    EXPECT_TRUE(source.TrySetResult(41));
    // The first result stands: a second attempt is refused with false, and 41 + 1 gives 42.
    EXPECT_FALSE(source.TrySetResult(0));
    ASSERT_TRUE(waiting.IsCompleted());
    EXPECT_EQ(waiting.Result(), 42);
}

// Counts the coroutine frames still alive: as a local of a suspended coroutine it is destroyed
// only along with that frame. Copying is deleted so that each increment has one matching
// decrement.
struct LifetimeProbe {
    explicit LifetimeProbe(int& live)
        : count(live)
    {
        ++count;
    }
    LifetimeProbe(const LifetimeProbe&) = delete;
    ~LifetimeProbe() { --count; }
    int& count;
};

Task<void> HoldsProbe(int& live, Task<int> wait)
{
    LifetimeProbe probe(live);
    co_await std::move(wait);
}

Task<void> HoldsProbeInDelay(int& live)
{
    LifetimeProbe probe(live);
    co_await host::Delay(100.0);
}

Task<void> Nothing()
{
    co_return;
}

TEST_F(SchedulerTest, TasksWhoseWaitCanNeverEndAreFreed)
{
    int live = 0;
    {
        host::TaskCompletionSource<int> source;
        // After Forget only the source can bring this task to an end. When the source leaves scope
        // the wait can never finish, and the suspended frame must be freed with it.
        HoldsProbe(live, source.GetTask()).Forget();
        EXPECT_EQ(live, 1);
    }
    EXPECT_EQ(live, 0);

    auto held = HoldsProbeInDelay(live);
    EXPECT_EQ(live, 1);
    host::ProcessState::ResetAll(); // the scheduler that would wake it goes away
    EXPECT_EQ(live, 1); // still owned by `held`
    // Assigning another task drops the last owner of the suspended one, which destroys its frame
    // and the probe inside.
    held = Nothing();
    EXPECT_EQ(live, 0);
}

Task<void> RecordEnd(Task<void> wait, int64_t& endedAt, bool& canceled)
{
    try {
        co_await std::move(wait);
    } catch (const host::OperationCanceledException&) {
        canceled = true;
    }
    // Reached after a normal end and after a cancellation alike, so both outcomes report their
    // frame.
    endedAt = Engine::FrameCount();
}

Routine CancelAtFrame(int64_t frame, host::CancellationTokenSource& source)
{
    while (Engine::FrameCount() < frame) {
        co_await host::WaitForOneFrame {};
    }
    source.Cancel();
}

TEST_F(SchedulerTest, ADelayEndsInTheFrameItIsDueOrCancelled)
{
    // BetweenFrames cancels after frame 4, outside any routine, while
    // nothing else waits on the scheduler.
    enum class Canceller { None, StartedBefore, StartedAfter, BetweenFrames };
    struct Case {
        const char* what;
        double seconds;
        int frames; // a frame count wait when positive
        Canceller canceller;
        int64_t endsAt;
        bool canceled;
    };
    // 30 frames a second; a canceller cancels in frame 5, and the wait sees
    // it in that frame when it is tested after the canceller ran.
    const Case cases[] = {
        { "one second", 1.0, 0, Canceller::None, 30, false },
        { "a zero delay still waits a frame", 0.0, 0, Canceller::None, 1, false },
        { "three frames", 0, 3, Canceller::None, 3, false },
        { "cancelled by a routine tested first", 10.0, 0, Canceller::StartedBefore, 5, true },
        { "cancelled by a routine tested later", 10.0, 0, Canceller::StartedAfter, 6, true },
        { "a frame wait cancelled", 0, 100, Canceller::StartedBefore, 5, true },
        { "due in the frame it is cancelled", 5.0 / 30.0, 0, Canceller::StartedAfter, 5, false },
        { "cancelled between frames", 10.0, 0, Canceller::BetweenFrames, 5, true },
        { "a frame wait cancelled between frames", 0, 100, Canceller::BetweenFrames, 5, true },
    };
    // The order of testing within a frame explains the table: a canceller started first acts
    // before the wait is tested in frame 5, while one started later acts after it, so the wait
    // notices in frame 6. A delay of 5/30 second is due in frame 5 and is tested before the later
    // canceller runs, so it ends normally.
    for (const Case& c : cases) {
        host::ProcessState::ResetAll();
        host::Application::SetTargetFrameRate(30);
        host::CancellationTokenSource source;
        // The canceller has to be started before the wait below is created, as the order of
        // starting decides which is tested first.
        if (c.canceller == Canceller::StartedBefore) {
            Scheduler::Default().RunRoutine(CancelAtFrame(5, source));
        }
        int64_t endedAt = -1;
        bool canceled = false;
        auto wait = c.frames > 0 ? host::NextFrame(c.frames, source.Token()) : host::Delay(c.seconds, source.Token());
        auto task = RecordEnd(std::move(wait), endedAt, canceled);
        if (c.canceller == Canceller::StartedAfter) {
            Scheduler::Default().RunRoutine(CancelAtFrame(5, source));
        }
        if (c.canceller == Canceller::BetweenFrames) {
            // Stops after frame 4 and cancels from outside the loop, so frame 5 is the first that
            // can notice.
            Engine::StepFrames(4);
            EXPECT_FALSE(task.IsCompleted()) << c.what;
            source.Cancel();
        }
        // 40 frames cover the longest expected wait of 30. The 10 second and 100 frame waits could
        // not run out in that time, so their end proves the cancellation.
        Engine::StepFrames(40);
        EXPECT_TRUE(task.IsCompleted()) << c.what;
        EXPECT_EQ(endedAt, c.endsAt) << c.what;
        EXPECT_EQ(canceled, c.canceled) << c.what;
    }
}

TEST_F(SchedulerTest, ReadingTheResultOfATaskBeforeItFinishedAborts)
{
    // In this style GoogleTest runs the test binary again for the child process instead of only
    // forking, which is more dependable when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, so the abort does not end the test run. The text is a
    // pattern matched against what the child writes to stderr.
    EXPECT_DEATH(
        {
            auto task = AfterDelay(1.0, 7);
            static_cast<void>(task.Result());
        },
        "host invariant broken: Task::Result read before the task finished");
}

} // namespace

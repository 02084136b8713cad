/*
 * Runs the same timing checks against two helpers that must behave alike. Each test schedules an
 * action, steps the engine by hand and looks at the frame or time of the call.
 */
#include "src/core/TimingHelper.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "src/core/Ultis.h"
#include "tests/support/HostTest.h"

namespace {

using host::Engine;
// Ultis, the older copy under another name, answers exactly as TimingHelper.
template<class Helper> class TimingHelperTest : public testing_support::HostTest {
};
using Helpers = testing::Types<prankcall::TimingHelper, prankcall::utils::Ultis>;
// Every typed test below runs once per helper, so a change to one alone shows up as a failure.
TYPED_TEST_SUITE(TimingHelperTest, Helpers);

TYPED_TEST(TimingHelperTest, FramesThenInvokeCountsFramesFromTheStart)
{
    struct Case {
        int frames;
        int64_t calledAtFrame;
    };
    // Zero and negative counts call the action at once, at frame 0. A count of 3 calls it at frame
    // 3.
    for (const Case& c : { Case { 0, 0 }, Case { -2, 0 }, Case { 1, 1 }, Case { 3, 3 } }) {
        // Resetting puts the frame count back to 0, so each case measures from its own start.
        host::ProcessState::ResetAll();
        int64_t calledAt = -1;
        TypeParam::WaitSomeFramesThenInvoke(c.frames, [&calledAt] { calledAt = Engine::FrameCount(); });
        Engine::StepFrames(5);
        EXPECT_EQ(calledAt, c.calledAtFrame) << c.frames;
    }
}

TYPED_TEST(TimingHelperTest, WaitThenInvokeCallsOnTheFirstFrameAtOrPastTheDelay)
{
    double calledAt = -1;
    TypeParam::WaitThenInvoke(1.0F, [&calledAt] { calledAt = Engine::Time(); });
    Engine::RunFor(0.95);
    // After 0.95 seconds the marker is still -1, so the action has not run early.
    EXPECT_LT(calledAt, 0);
    Engine::RunFor(0.1);
    EXPECT_NEAR(calledAt, 1.0, 1e-6);
}

TYPED_TEST(TimingHelperTest, NextFrameAndStop)
{
    int calls = 0;
    TypeParam::WaitNextFrameThenInvoke([&calls] { ++calls; });
    EXPECT_EQ(calls, 0);
    Engine::Step();
    EXPECT_EQ(calls, 1);

    auto handle = TypeParam::WaitSomeFramesThenInvoke(2, [&calls] { ++calls; });
    TypeParam::Stop(handle);
    Engine::StepFrames(3);
    EXPECT_EQ(calls, 1);
}

TYPED_TEST(TimingHelperTest, AnEmptyActionFailsWhenItIsDue)
{
    TypeParam::WaitNextFrameThenInvoke({});
    // An empty action is accepted when scheduled. The error is logged only when the call is due.
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 0U);
    Engine::Step();
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 1U);
}

} // namespace

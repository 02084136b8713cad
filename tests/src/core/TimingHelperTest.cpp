#include "src/core/TimingHelper.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "tests/support/HostTest.h"

namespace {

using host::Engine;
using prankcall::TimingHelper;

class TimingHelperTest : public testing_support::HostTest { };

TEST_F(TimingHelperTest, FramesThenInvokeCountsFramesFromTheStart)
{
    struct Case {
        int frames;
        int64_t calledAtFrame;
    };
    for (const Case& c : { Case { 0, 0 }, Case { -2, 0 }, Case { 1, 1 }, Case { 3, 3 } }) {
        host::ProcessState::ResetAll();
        int64_t calledAt = -1;
        TimingHelper::WaitSomeFramesThenInvoke(c.frames, [&calledAt] { calledAt = Engine::FrameCount(); });
        Engine::StepFrames(5);
        EXPECT_EQ(calledAt, c.calledAtFrame) << c.frames;
    }
}

TEST_F(TimingHelperTest, WaitThenInvokeCallsOnTheFirstFrameAtOrPastTheDelay)
{
    double calledAt = -1;
    TimingHelper::WaitThenInvoke(1.0F, [&calledAt] { calledAt = Engine::Time(); });
    Engine::RunFor(0.95);
    EXPECT_LT(calledAt, 0);
    Engine::RunFor(0.1);
    EXPECT_NEAR(calledAt, 1.0, 1e-6);
}

TEST_F(TimingHelperTest, NextFrameAndStop)
{
    int calls = 0;
    TimingHelper::WaitNextFrameThenInvoke([&calls] { ++calls; });
    EXPECT_EQ(calls, 0);
    Engine::Step();
    EXPECT_EQ(calls, 1);

    auto handle = TimingHelper::WaitSomeFramesThenInvoke(2, [&calls] { ++calls; });
    TimingHelper::Stop(handle);
    Engine::StepFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimingHelperTest, AnEmptyActionFailsWhenItIsDue)
{
    TimingHelper::WaitNextFrameThenInvoke({});
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 0U);
    Engine::Step();
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 1U);
}

} // namespace

/*
 * Drives the reloader component through simulated frames and checks when it asks the bridge to
 * load a collapsible banner. SetUp has the root object build a RecordingBridge that shares `state`
 * with the fixture, so calls made deep inside the component can be read back by the tests.
 * CreateInFrame adds the component and notes the time in `created`; LoadSeconds measures from
 * there, so it needs `created` to be set first.
 */
#include "src/bridge/AutoLoadCollapsibleBanner.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "src/core/GameSingleton.h"
#include "src/core/TimingHelper.h"
#include "tests/support/HostTest.h"
#include "tests/support/bridge/RecordingBridge.h"

#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using prankcall::AutoLoadCollapsibleBanner;
using prankcall::GameSingleton;
using testing_support::RecordingBridge;

constexpr const char* LOAD = "LoadCollapsibleBanner()";
constexpr const char* PERIOD = "GetRemoteConfigIntValue(time_reload_collap_ad)";

class AutoLoadCollapsibleBannerTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        host::Application::SetTargetFrameRate(30);
        // Registered before Instance() is called, so that the setup is in place when the root is
        // built. The lambda holds its own shared pointer to the state.
        GameSingleton::SetServiceSetup(
            [state = state](GameSingleton& root) { root.nativeBridge = std::make_unique<RecordingBridge>(state); });
        GameSingleton::Instance();
    }

    // Adds the reloader to a new empty object from inside a frame, as the
    // first loading screen does when it starts to hide.
    void CreateInFrame(int copies = 1)
    {
        prankcall::TimingHelper::WaitNextFrameThenInvoke([copies] {
            for (int i = 0; i < copies; ++i) {
                host::GameObject::Create().AddComponent<AutoLoadCollapsibleBanner>();
            }
        });
        host::Engine::StepFrames(2);
        created = host::Engine::Time();
    }

    // Seconds from the reloader's start to each load.
    std::vector<long> LoadSeconds() const
    {
        std::vector<long> seconds;
        for (double time : state->TimesOf(LOAD)) {
            // Rounding absorbs the frame step: at 30 frames per second, a load that comes one
            // frame late, at about 1.03 s, still counts as second 1.
            seconds.push_back(std::lround(time - created));
        }
        return seconds;
    }

    std::shared_ptr<RecordingBridge::State> state
        = std::make_shared<RecordingBridge::State>(RecordingBridge::Defaults::DesktopStub);
    double created = 0;
};

TEST_F(AutoLoadCollapsibleBannerTest, PeriodOneLoadsOncePerSecondAfterTheFirstSecond)
{
    CreateInFrame();
    EXPECT_EQ(state->TimesOf(PERIOD).size(), 1U);

    host::Engine::RunFor(0.9);
    EXPECT_THAT(state->TimesOf(LOAD), testing::IsEmpty());

    // Brings the total to 5.1 s, just past the fifth load and well short of a sixth.
    host::Engine::RunFor(4.2);
    EXPECT_THAT(LoadSeconds(), testing::ElementsAre(1, 2, 3, 4, 5));
    const auto loads = state->TimesOf(LOAD);
    for (std::size_t i = 1; i < loads.size(); ++i) {
        EXPECT_NEAR(loads[i] - loads[i - 1], 1.0, 1.0 / 30 + 1e-9);
    }
}

TEST_F(AutoLoadCollapsibleBannerTest, EachCycleReadsThePeriodAfresh)
{
    state->remoteInts["time_reload_collap_ad"] = 2;
    CreateInFrame();

    host::Engine::RunFor(2.5);
    ASSERT_THAT(LoadSeconds(), testing::ElementsAre(2));
    // The second wait has already begun with a period of 2, so its load still comes at 4. The
    // value 3 is first read after that load, which puts the next one at 7.
    state->remoteInts["time_reload_collap_ad"] = 3;
    host::Engine::RunFor(6);

    EXPECT_THAT(LoadSeconds(), testing::ElementsAre(2, 4, 7));
    const auto calls = state->Texts();
    // Ends with a period read because the fourth cycle has started, but its load at 10 s lies
    // beyond the 8.5 s run.
    const std::vector<std::string> expectedStart { PERIOD, LOAD, PERIOD, LOAD, PERIOD, LOAD, PERIOD };
    EXPECT_EQ(calls, expectedStart);
}

TEST_F(AutoLoadCollapsibleBannerTest, APeriodOfZeroReloadsOncePerFrame)
{
    state->remoteInts["time_reload_collap_ad"] = 0;
    CreateInFrame();
    // Drops what was recorded while the component was being created, so that the count covers just
    // the five frames stepped below.
    state->calls.clear();

    host::Engine::StepFrames(5);

    EXPECT_EQ(state->TimesOf(LOAD).size(), 5U);
}

TEST_F(AutoLoadCollapsibleBannerTest, ADuplicateReloaderDestroysItselfAndNeverCycles)
{
    CreateInFrame(2);

    host::Engine::RunFor(3.1);

    // A second running cycle would show each second twice, as in 1, 1, 2, 2.
    EXPECT_THAT(LoadSeconds(), testing::ElementsAre(1, 2, 3));
    EXPECT_TRUE(AutoLoadCollapsibleBanner::HasInstance());
}

TEST_F(AutoLoadCollapsibleBannerTest, ADuplicateStartedInItsOwnFrameStillNeverCycles)
{
    host::GameObject::Create().AddComponent<AutoLoadCollapsibleBanner>();
    host::Engine::Step();
    created = host::Engine::Time();
    host::Engine::PostToNextFrame([] { host::GameObject::Create().AddComponent<AutoLoadCollapsibleBanner>(); });

    host::Engine::RunFor(2.05);

    EXPECT_EQ(state->TimesOf(LOAD).size(), 2U);
}

TEST_F(AutoLoadCollapsibleBannerTest, NothingReloadsWithoutAReloader)
{
    host::Engine::RunFor(5);

    EXPECT_THAT(state->calls, testing::IsEmpty());
    EXPECT_FALSE(AutoLoadCollapsibleBanner::HasInstance());
}

TEST_F(AutoLoadCollapsibleBannerTest, ADestroyedReloaderStopsAtItsNextWake)
{
    CreateInFrame();
    host::Engine::RunFor(1.5);
    ASSERT_EQ(state->TimesOf(LOAD).size(), 1U);

    // At 1.5 s the component is waiting for its load at 2 s. The 3 s that follow cover the times
    // at which it would have loaded again.
    host::Engine::Destroy(AutoLoadCollapsibleBanner::Instance().GetGameObject());
    host::Engine::RunFor(3);

    EXPECT_EQ(state->TimesOf(LOAD).size(), 1U);
}

} // namespace

/*
 * Plays the timed loading script of the controller on the host engine and checks the bar's
 * targets, the hide of the loading view and the opening of the home view. The fixture wires both
 * views and the bar into the controller, and the script runs on the scheduler of a separate root
 * object, so it lives only as long as that object does. Tests step the engine and read the times
 * and states recorded when the hide starts.
 */
#include "src/ui/LoadingSceneController.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/schedule/Timing.h"
#include "host/ui/ProgressBar.h"
#include "host/ui/UIView.h"
#include "src/core/GameSingleton.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <utility>
#include <vector>

namespace {

using host::Engine;
using host::GameObject;

constexpr double kFrame = 1.0 / 30.0;

class LoadingSceneControllerTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        auto& rootObject = GameObject::CreateInactive("GameSingleton");
        auto& timing = rootObject.AddComponent<host::Timing>();
        rootObject.AddComponent<prankcall::GameSingleton>().timing = host::Ref<host::Timing>(&timing);
        rootObject.SetActive(true);
        // Kept so that a test can destroy the scheduler's object while the script is running.
        root = host::Ref<GameObject>(&rootObject);

        auto& loadingObject = GameObject::CreateInactive("FirstView");
        loadingView = &loadingObject.AddComponent<host::UIView>();
        loadingView->startVisible = true;
        loadingView->hideDuration = 0.3;
        bar = &GameObject::Create("LoadingBar", &loadingObject).AddComponent<host::ProgressBar>();
        loadingObject.SetActive(true);
        home = &GameObject::Create("SelectModeView").AddComponent<host::UIView>();

        auto& controllerObject = GameObject::CreateInactive("LoadingScene");
        auto& controller = controllerObject.AddComponent<prankcall::LoadingSceneController>();
        controller.firstViewContainer = host::Ref<host::UIView>(loadingView);
        controller.selectModeView = host::Ref<host::UIView>(home);
        controller.loadingProgressor = host::Ref<host::ProgressBar>(bar);
        controllerObject.SetActive(true);
        // Reads the home view during the event itself, since by the end of the same step it is
        // already open.
        loadingView->onHideStarted.AddListener([this] {
            hideStartedAt = Engine::Time();
            homeShownBeforeHide = !home->IsHidden();
        });
    }

    host::Ref<GameObject> root;
    host::UIView* loadingView = nullptr;
    host::ProgressBar* bar = nullptr;
    host::UIView* home = nullptr;
    double hideStartedAt = -1;
    bool homeShownBeforeHide = false;
};

TEST_F(LoadingSceneControllerTest, TheBarReachesFullAtFiveSecondsSevenAndTheHideOpensTheHomeView)
{
    std::vector<std::pair<double, float>> targets;
    // No real target is negative, so the first one is recorded as a change too.
    float last = -1;
    while (hideStartedAt < 0 && Engine::Time() < 10) {
        Engine::Step();
        if (bar->TargetValue() != last) {
            last = bar->TargetValue();
            targets.emplace_back(Engine::Time(), last);
        }
    }
    ASSERT_EQ(targets.size(), 4U);
    // The waits between targets are 1.1, 1.8 and 2.8 s, which add up to 5.7 s.
    const std::pair<double, float> expected[] = { { 0.0, 0.19F }, { 1.1, 0.39F }, { 2.9, 0.59F }, { 5.7, 1.0F } };
    for (std::size_t i = 0; i < targets.size(); ++i) {
        EXPECT_NEAR(targets[i].first, expected[i].first, 1.5 * kFrame) << i;
        EXPECT_FLOAT_EQ(targets[i].second, expected[i].second) << i;
    }
    EXPECT_NEAR(hideStartedAt, 5.7, 1.5 * kFrame);
    EXPECT_FALSE(homeShownBeforeHide) << "the script itself does not show the home view";
    EXPECT_FALSE(home->IsHidden());
    Engine::RunFor(0.5);
    EXPECT_TRUE(home->IsVisible());
    EXPECT_TRUE(loadingView->IsHidden());
}

TEST_F(LoadingSceneControllerTest, AnyHideOfTheLoadingViewOpensTheHomeView)
{
    Engine::StepFrames(2);
    // Hiding by hand, long before the script gets there, shows that the opening hangs on the
    // view's hide. The 6 s that follow run past the script's own end at 5.7 s, which must leave
    // the home view open.
    loadingView->Hide();
    EXPECT_FALSE(home->IsHidden());
    Engine::RunFor(6);
    EXPECT_TRUE(home->IsVisible());
}

TEST_F(LoadingSceneControllerTest, TheScriptRunsOnTheRootObjectsSchedulerAndEndsWithIt)
{
    // Gives the script time to set its first target, 0.19, before its scheduler goes.
    Engine::StepFrames(2);
    Engine::Destroy(*root);
    // 7 s is past the point where a running script would have hidden the view, so the negative
    // time and the unchanged target show that it stopped.
    Engine::RunFor(7);
    EXPECT_LT(hideStartedAt, 0);
    EXPECT_FLOAT_EQ(bar->TargetValue(), 0.19F);
    EXPECT_TRUE(home->IsHidden());
}

} // namespace

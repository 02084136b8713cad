/*
 * Walks one view through hidden, showing, visible and hiding, and expects IsViewVisible to be true
 * only in the third state.
 */
#include "src/core/UIViewExtensions.h"
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/ui/UIView.h"
#include "tests/support/HostTest.h"

namespace {

using host::Engine;
using prankcall::UIViewExtensions;

class UIViewExtensionsTest : public testing_support::HostTest { };

TEST_F(UIViewExtensionsTest, OnlyAFullyShownViewIsVisible)
{
    auto& view = host::GameObject::Create("View").AddComponent<host::UIView>();
    // Half a second is long enough for the checks after a few frames to land inside an animation.
    // The one-second run later is sure to finish it.
    view.showDuration = 0.5;
    view.hideDuration = 0.5;
    Engine::Step();
    EXPECT_FALSE(UIViewExtensions::IsViewVisible(view)) << "hidden";

    view.Show();
    Engine::StepFrames(3);
    // Confirms the state first, so that the false below has the intended cause.
    ASSERT_TRUE(view.IsShowing());
    EXPECT_FALSE(UIViewExtensions::IsViewVisible(view)) << "still animating in";

    Engine::RunFor(1.0);
    ASSERT_TRUE(view.IsVisible());
    EXPECT_TRUE(UIViewExtensions::IsViewVisible(view));

    view.Hide();
    Engine::Step();
    ASSERT_TRUE(view.IsHiding());
    EXPECT_FALSE(UIViewExtensions::IsViewVisible(view)) << "animating out";
}

} // namespace

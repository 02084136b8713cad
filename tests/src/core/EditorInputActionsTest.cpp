/*
 * Tests the action set with one button bound to the space bar: how the action is looked up, and
 * which callbacks a receiver gets. Simulated key events pass through the map, which must be
 * enabled, to the receiver set last. The receiver records phase numbers, so the tests can check
 * both the count and the order of its calls.
 */
#include "src/core/EditorInputActions.h"

#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using prankcall::EditorInputActions;
using testing::ElementsAre;
using testing::IsEmpty;

class EditorInputActionsTest : public testing_support::HostTest { };

class Receiver final : public EditorInputActions::ITestActions {
public:
    void OnShakeDevice(const host::InputCallbackContext& context) override
    {
        phases.push_back(static_cast<int>(context.phase));
    }

    std::vector<int> phases;
};

TEST_F(EditorInputActionsTest, TheTestMapHoldsTheShakeDeviceButtonOnTheSpaceBar)
{
    EditorInputActions actions;
    const host::InputAction& shake = actions.Test().ShakeDevice();

    EXPECT_EQ(shake.Name(), "ShakeDevice");
    EXPECT_EQ(shake.Type(), host::InputActionType::Button);
    EXPECT_THAT(shake.Bindings(), ElementsAre("<Keyboard>/space"));
    EXPECT_EQ(actions.FindAction("ShakeDevice"), &shake);
    EXPECT_EQ(actions.FindAction("Test/ShakeDevice"), &shake);
    // The part before the slash must match the map name; the right action under a wrong map is not
    // found.
    EXPECT_EQ(actions.FindAction("Other/ShakeDevice"), nullptr);
    EXPECT_EQ(actions.FindAction("Jump"), nullptr);
    EXPECT_THROW(actions.FindAction("Jump", true), std::invalid_argument);
}

TEST_F(EditorInputActionsTest, TheCallbacksReachTheReceiverWhileItLivesAndTheMapIsEnabled)
{
    EditorInputActions actions;
    auto receiver = std::make_shared<Receiver>();
    actions.Test().SetCallbacks(receiver);

    host::Keyboard::Press("space");
    EXPECT_THAT(receiver->phases, IsEmpty()) << "disabled at first";

    actions.Test().Enable();
    EXPECT_TRUE(actions.Test().Enabled());
    // The key was pressed before without a release, yet this press counts as new. It gives phases
    // 2 and 3, and the release gives 4.
    host::Keyboard::Press("space");
    host::Keyboard::Release("space");
    EXPECT_THAT(receiver->phases, ElementsAre(2, 3, 4));

    auto replacement = std::make_shared<Receiver>();
    // Setting callbacks replaces the earlier receiver instead of adding to it, so its list stays
    // as it was.
    actions.Test().SetCallbacks(replacement);
    host::Keyboard::Press("space");
    EXPECT_THAT(receiver->phases, ElementsAre(2, 3, 4));
    EXPECT_THAT(replacement->phases, ElementsAre(2, 3));

    host::Keyboard::Release("space");
    replacement.reset();
    // No receiver is left to inspect; the press just has to go through after the test has given up
    // its pointer.
    host::Keyboard::Press("space");
    actions.Disable();
    EXPECT_FALSE(actions.Test().Enabled());
}

} // namespace

/*
 * Drives an input action with simulated key presses and checks its phases and callbacks. A watcher
 * hooks the three events of an action and writes each callback as one line of text, so a test can
 * compare kind, phase, control and button state in order.
 */
#include "host/input/InputAction.h"

#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using host::InputAction;
using host::InputActionPhase;
using host::InputActionType;
using host::InputCallbackContext;
using host::Keyboard;
using testing::ElementsAre;
using testing::IsEmpty;

class InputActionTest : public testing_support::HostTest {
protected:
    // Every callback of the action, as "event phase control pressed".
    void Watch(InputAction& action)
    {
        // Takes the event's name and returns the callback for it, so one body serves the three
        // events. The phase is written as its number: 2 on start, 3 on perform, 4 on cancel.
        const auto record = [this](const char* event) {
            return [this, event](const InputCallbackContext& context) {
                calls.push_back(std::string(event) + " " + std::to_string(static_cast<int>(context.phase)) + " "
                    + context.control + (context.ReadValueAsButton() ? " down" : " up"));
            };
        };
        action.started.Add(record("started"));
        action.performed.Add(record("performed"));
        action.canceled.Add(record("canceled"));
    }

    // The callbacks write here through the captured fixture, so the lines outlive an action that
    // is destroyed.
    std::vector<std::string> calls;
};

TEST_F(InputActionTest, AnEnabledButtonStartsAndPerformsOnItsKeyAndCancelsOnTheRelease)
{
    InputAction action("Jump", InputActionType::Button, { "<Keyboard>/space" });
    Watch(action);
    EXPECT_FALSE(action.Enabled());
    EXPECT_EQ(action.Phase(), InputActionPhase::Disabled);

    Keyboard::Press("space");
    EXPECT_THAT(calls, IsEmpty()) << "a disabled action ignores its keys";

    action.Enable();
    // Not a key of this action, so it records nothing.
    Keyboard::Press("enter");
    Keyboard::Press("space");
    // A second press without a release starts nothing anew: one "started" and one "performed" are
    // expected.
    Keyboard::Press("space");
    EXPECT_EQ(action.Phase(), InputActionPhase::Performed);
    Keyboard::Release("space");

    EXPECT_EQ(action.Phase(), InputActionPhase::Waiting);
    EXPECT_THAT(calls,
        ElementsAre(
            "started 2 <Keyboard>/space down", "performed 3 <Keyboard>/space down", "canceled 4 <Keyboard>/space up"));
}

TEST_F(InputActionTest, DisablingAPressedActionCancelsItAndAGoneActionIsNoLongerReached)
{
    auto action = std::make_unique<InputAction>(
        "Jump", InputActionType::Button, std::vector<std::string> { "<Keyboard>/space" });
    Watch(*action);
    action->Enable();
    Keyboard::Press("space");
    calls.clear();

    action->Disable();
    // No key caused this cancel, so the control is empty and two spaces stand between the phase
    // and "up".
    EXPECT_THAT(calls, ElementsAre("canceled 4  up"));
    EXPECT_EQ(action->Phase(), InputActionPhase::Disabled);

    action->Enable();
    // Destroyed while enabled: the next press must not reach it, and the record stays as it was.
    action.reset();
    Keyboard::Press("space");
    EXPECT_THAT(calls, ElementsAre("canceled 4  up"));
}

} // namespace

/*
 * Routes key presses from Keyboard to the enabled actions and turns them into started, performed
 * and canceled events. A shared list holds a raw pointer to each action that Enable added; Disable
 * and the destructor take it off again. Each action then filters by its bindings and its own
 * pressed flag.
 */
#include "host/input/InputAction.h"

#include "host/engine/ProcessState.h"

#include <algorithm>

namespace host {

namespace {

// The enabled actions, which the devices' controls reach.
std::vector<InputAction*>& Enabled()
{
    static std::vector<InputAction*> actions;
    return actions;
}

const ResetRegistration reset { [] { Enabled().clear(); } };

void Route(std::string_view key, bool pressed)
{
    const std::string control = "<Keyboard>/" + std::string(key);
    // A callback may enable or disable actions: route to the ones enabled now.
    const auto actions = Enabled();
    for (InputAction* action : actions) {
        // The pointer is only compared until it is found in the live list, so an action that an
        // earlier callback disabled or destroyed is skipped.
        if (std::find(Enabled().begin(), Enabled().end(), action) != Enabled().end()) {
            action->OnControl(control, pressed);
        }
    }
}

} // namespace

InputAction::InputAction(std::string name, InputActionType type, std::vector<std::string> bindings)
    : _name(std::move(name))
    , _type(type)
    , _bindings(std::move(bindings))
{
}

InputAction::~InputAction()
{
    // No callbacks from a dying action: only off the devices' routes.
    auto& actions = host::Enabled();
    actions.erase(std::remove(actions.begin(), actions.end(), this), actions.end());
}

void InputAction::Enable()
{
    if (Enabled()) {
        return;
    }
    _phase = InputActionPhase::Waiting;
    host::Enabled().push_back(this);
}

void InputAction::Disable()
{
    if (!Enabled()) {
        return;
    }
    auto& actions = host::Enabled();
    actions.erase(std::remove(actions.begin(), actions.end(), this), actions.end());
    if (_pressed) {
        _pressed = false;
        // An action disabled while held still gets its cancel, with an empty control because no
        // key moved. The pressed flag is cleared beforehand, so a nested Disable raises no second
        // one.
        Enter(InputActionPhase::Canceled, {}, canceled);
    }
    _phase = InputActionPhase::Disabled;
}

void InputAction::OnControl(std::string_view control, bool pressed)
{
    if (!Enabled() || std::find(_bindings.begin(), _bindings.end(), control) == _bindings.end()) {
        return;
    }
    // One flag serves all bindings: with two bound keys, pressing the second while the first is
    // held raises nothing, and whichever is released first cancels.
    if (pressed && !_pressed) {
        _pressed = true;
        Enter(InputActionPhase::Started, control, started);
        Enter(InputActionPhase::Performed, control, performed);
    } else if (!pressed && _pressed) {
        _pressed = false;
        Enter(InputActionPhase::Canceled, control, canceled);
        _phase = InputActionPhase::Waiting;
    }
}

void InputAction::Enter(InputActionPhase phase, std::string_view control, const Event& event)
{
    // Set before raising, so a callback that reads Phase() sees the same phase as in its context.
    _phase = phase;
    event.Raise(InputCallbackContext { this, phase, std::string(control) });
}

void Keyboard::Press(std::string_view key)
{
    Route(key, true);
}

void Keyboard::Release(std::string_view key)
{
    Route(key, false);
}

} // namespace host

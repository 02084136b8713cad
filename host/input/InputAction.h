#pragma once

#include "host/engine/ListenerRegistry.h"

#include <string>
#include <string_view>
#include <vector>

namespace host {

class InputAction;

enum class InputActionType { Button, Value, PassThrough };

enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

// What an action's callbacks receive: the action, the phase it entered and
// the control that moved it ("<Keyboard>/space").
struct InputCallbackContext {
    const InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    std::string control;

    // A button reads pressed while started or performed.
    bool ReadValueAsButton() const
    {
        return phase == InputActionPhase::Started || phase == InputActionPhase::Performed;
    }
};

// An input action bound to controls by path ("<Keyboard>/space"). While
// enabled, a press of a bound control (host::Keyboard) starts and performs
// it and the release cancels it, each raising its event on the main thread.
// Disabled, it ignores its controls.
class InputAction {
public:
    using Event = ListenerRegistry<const InputCallbackContext&>;

    InputAction(std::string name, InputActionType type, std::vector<std::string> bindings);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return _name; }
    InputActionType Type() const { return _type; }
    const std::vector<std::string>& Bindings() const { return _bindings; }
    bool Enabled() const { return _phase != InputActionPhase::Disabled; }
    InputActionPhase Phase() const { return _phase; }

    void Enable();
    void Disable();

    Event started;
    Event performed;
    Event canceled;

    // Called by the host's devices for a control that moved.
    void OnControl(std::string_view control, bool pressed);

private:
    void Enter(InputActionPhase phase, std::string_view control, const Event& event);

    std::string _name;
    InputActionType _type;
    std::vector<std::string> _bindings;
    InputActionPhase _phase = InputActionPhase::Disabled;
    bool _pressed = false;
};

// The host's keyboard: a key pressed or released reaches every enabled
// action bound to "<Keyboard>/KEY". Main thread only.
class Keyboard {
public:
    Keyboard() = delete;

    static void Press(std::string_view key);
    static void Release(std::string_view key);
};

} // namespace host

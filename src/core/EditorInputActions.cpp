/*
 * Wraps a single button action, bound to the space key, and passes its started, performed and
 * canceled phases to one receiver. SetCallbacks swaps the receiver by unregistering the old one
 * first, and the three stored ids are what make that removal possible. Enabling the action and
 * choosing its receiver are separate steps.
 */
#include "src/core/EditorInputActions.h"

#include <stdexcept>
#include <string>

namespace prankcall {

namespace {

constexpr std::string_view MapName = "Test";

} // namespace

EditorInputActions::EditorInputActions()
    : _shakeDevice("ShakeDevice", host::InputActionType::Button, { "<Keyboard>/space" })
{
}

EditorInputActions::~EditorInputActions()
{
    Unregister();
}

void EditorInputActions::Enable()
{
    _shakeDevice.Enable();
}

void EditorInputActions::Disable()
{
    _shakeDevice.Disable();
}

host::InputAction* EditorInputActions::FindAction(std::string_view nameOrPath, bool throwIfNotFound)
{
    std::string_view name = nameOrPath;
    // "ShakeDevice" and "Test/ShakeDevice" both find the action. Another map name before the slash
    // empties the name, so the lookup fails.
    if (const auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        name = nameOrPath.substr(slash + 1);
        if (nameOrPath.substr(0, slash) != MapName) {
            name = {};
        }
    }
    if (!name.empty() && name == _shakeDevice.Name()) {
        return &_shakeDevice;
    }
    if (throwIfNotFound) {
        throw std::invalid_argument("Cannot find action '" + std::string(nameOrPath) + "'");
    }
    return nullptr;
}

void EditorInputActions::Register(const std::shared_ptr<ITestActions>& instance)
{
    // The weak pointer lets the receiver be destroyed while still registered; later phases then do
    // nothing. The lock keeps it alive for the length of a call.
    const auto forward = [receiver = std::weak_ptr<ITestActions>(instance)](const host::InputCallbackContext& context) {
        if (const auto live = receiver.lock()) {
            live->OnShakeDevice(context);
        }
    };
    _startedId = _shakeDevice.started.Add(forward);
    _performedId = _shakeDevice.performed.Add(forward);
    _canceledId = _shakeDevice.canceled.Add(forward);
}

void EditorInputActions::Unregister()
{
    // A zero started id means nothing is registered, so a repeated call, or the destructor after
    // it, has no effect.
    if (_startedId == 0) {
        return;
    }
    _shakeDevice.started.Remove(_startedId);
    _shakeDevice.performed.Remove(_performedId);
    _shakeDevice.canceled.Remove(_canceledId);
    _startedId = _performedId = _canceledId = 0;
}

void EditorInputActions::TestActions::Enable() const
{
    _wrapper->Enable();
}

void EditorInputActions::TestActions::Disable() const
{
    _wrapper->Disable();
}

bool EditorInputActions::TestActions::Enabled() const
{
    return _wrapper->_shakeDevice.Enabled();
}

void EditorInputActions::TestActions::SetCallbacks(const std::shared_ptr<ITestActions>& instance) const
{
    // Must come before Register, which overwrites the ids and would leave the earlier
    // subscriptions in place. A null instance just clears the receiver.
    _wrapper->Unregister();
    if (instance) {
        _wrapper->Register(instance);
    }
}

} // namespace prankcall

/*
 * Takes a component through its life by means of flags, so that repeated calls do not repeat a
 * hook, and queues it with ObjectTree for starting and updating. SetEnabled and the activity
 * changes of the owning GameObject meet in the same steps: RunAwake then RunEnable, or RunDisable.
 */
#include "host/engine/Component.h"

#include "host/engine/GameObject.h"
#include "host/engine/HookGuard.h"
#include "host/engine/ObjectTree.h"

namespace host {

void Component::SetEnabled(bool enabled)
{
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    // On an inactive object only the flag changes; RunEnable reads it when the object is next
    // activated.
    if (!_gameObject->ActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        RunAwake();
        RunEnable();
    } else {
        RunDisable();
    }
}

bool Component::IsActiveAndEnabled() const
{
    return _enabled && _gameObject->_activeInHierarchy;
}

bool Component::ReceiveMessage(const std::string& method, const std::string& argument)
{
    auto found = _messages.find(method);
    if (found == _messages.end()) {
        return false;
    }
    // Copy: the handler may register or replace handlers while it runs.
    auto handler = found->second;
    RunHook("message " + method, [&] { handler(argument); });
    return true;
}

void Component::RegisterMessage(const std::string& method, std::function<void(const std::string&)> handler)
{
    _messages[method] = std::move(handler);
}

void Component::Update()
{
    _updates = false;
}

void Component::ResumeUpdates()
{
    _updates = true;
    if (_started && !_inUpdateStep) {
        ObjectTree::AddUpdating(*this);
    }
}

void Component::QueueStart()
{
    if (!_started && !_startQueued) {
        ObjectTree::QueueStart(*this);
    }
}

void Component::RunAwake()
{
    QueueStart();
    if (_awoken) {
        return;
    }
    // Set before the hook runs, so an Awake that disables and re-enables its own component does
    // not run a second time.
    _awoken = true;
    RunHook("Awake", [this] { Awake(); });
}

void Component::RunEnable()
{
    QueueStart();
    // RunAwake has no such test for `_enabled`: a disabled component on an active object gets
    // Awake but not OnEnable.
    if (_enableHookActive || !_enabled) {
        return;
    }
    _enableHookActive = true;
    // Back in the update step, which it left while inactive or disabled.
    if (_updates && _started && !_inUpdateStep) {
        ObjectTree::AddUpdating(*this);
    }
    RunHook("OnEnable", [this] { OnEnable(); });
}

void Component::RunDisable()
{
    // Keeps the hooks paired: OnDisable runs only after an OnEnable that it has not yet answered.
    if (!_enableHookActive) {
        return;
    }
    _enableHookActive = false;
    RunHook("OnDisable", [this] { OnDisable(); });
}

} // namespace host

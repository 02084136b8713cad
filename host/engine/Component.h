#pragma once

#include "host/engine/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace host {

class GameObject;
class ObjectTree;

// A behaviour attached to a scene object. The engine calls the hooks:
// - Awake: once, when the component first comes alive on an active object
//   (at once inside AddComponent when the object is active);
// - OnEnable / OnDisable: whenever it becomes active and enabled, or stops being so;
// - Start: once, before the component's first regular step, at the start of
//   the frame after it came alive;
// - Update: every frame's regular step while active and enabled (a component
//   that does not override it leaves the update step after its first one,
//   and one with nothing to do can leave it for a while: PauseUpdates);
// - OnDestroy: when the destroy takes effect at the end of the frame, after
//   OnDisable, and only if Awake ran.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& GetGameObject() const { return *_gameObject; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasAwoken() const { return _awoken; }

    // Handles a named message sent to the scene object (native callbacks).
    // Returns false when this component has no handler of that name.
    bool ReceiveMessage(const std::string& method, const std::string& argument);

protected:
    virtual void Awake() { }
    virtual void OnEnable() { }
    virtual void Start() { }
    virtual void Update();
    virtual void OnDisable() { }
    virtual void OnDestroy() { }

    void RegisterMessage(const std::string& method, std::function<void(const std::string&)> handler);

    // Update is not called from now on, until ResumeUpdates; the component
    // then takes its place in the update step again, in order of
    // registration, so it updates this very frame when the step has not come
    // to it yet.
    void PauseUpdates() { _updates = false; }
    void ResumeUpdates();

private:
    friend class GameObject;
    friend class ObjectTree;

    // Every Awake and OnEnable call may make a component that has not
    // started ready to start, whether or not the hook runs.
    void QueueStart();
    void RunAwake();
    void RunEnable();
    void RunDisable();

    GameObject* _gameObject = nullptr; // the owner; it outlives its components
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableHookActive = false;
    bool _destroyRequested = false;
    bool _updates = true; // cleared by the base Update, which does nothing
    bool _inUpdateStep = false;
    bool _startQueued = false;
    uint64_t _order = 0; // of registration, in which components start and update
    std::map<std::string, std::function<void(const std::string&)>> _messages;
};

} // namespace host

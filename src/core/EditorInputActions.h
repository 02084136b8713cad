#pragma once

#include "host/input/InputAction.h"

#include <memory>
#include <string_view>

namespace prankcall {

// A generated wrapper of the editor's input actions: one action map, "Test",
// holding one button action, "ShakeDevice", bound to the keyboard's space
// bar. The usual pass-throughs to the actions. Nothing in the app creates it.
class EditorInputActions {
public:
    // Receives the map's actions through SetCallbacks.
    class ITestActions {
    public:
        virtual ~ITestActions() = default;
        virtual void OnShakeDevice(const host::InputCallbackContext& context) = 0;

    protected:
        ITestActions() = default;
        ITestActions(const ITestActions&) = default;
        ITestActions& operator=(const ITestActions&) = default;
    };

    // The "Test" map's view on the wrapper.
    class TestActions {
    public:
        explicit TestActions(EditorInputActions& wrapper)
            : _wrapper(&wrapper)
        {
        }

        host::InputAction& ShakeDevice() const { return _wrapper->_shakeDevice; }
        void Enable() const;
        void Disable() const;
        bool Enabled() const;
        // Replaces the receiver of the map's callbacks; an empty one removes
        // it. The receiver is held weakly: once it is gone, no call reaches it.
        void SetCallbacks(const std::shared_ptr<ITestActions>& instance) const;

    private:
        EditorInputActions* _wrapper;
    };

    EditorInputActions();
    ~EditorInputActions();
    EditorInputActions(const EditorInputActions&) = delete;
    EditorInputActions& operator=(const EditorInputActions&) = delete;

    TestActions Test() { return TestActions(*this); }

    void Enable();
    void Disable();
    // By name ("ShakeDevice") or map and name ("Test/ShakeDevice"); null, or
    // with throwIfNotFound a std::invalid_argument, when there is none.
    host::InputAction* FindAction(std::string_view nameOrPath, bool throwIfNotFound = false);

private:
    void Register(const std::shared_ptr<ITestActions>& instance);
    void Unregister();

    host::InputAction _shakeDevice;
    int _startedId = 0;
    int _performedId = 0;
    int _canceledId = 0;
};

} // namespace prankcall

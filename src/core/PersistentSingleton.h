#pragma once

#include "host/engine/Engine.h"
#include "host/engine/ProcessState.h"

namespace prankcall {

// Base of the components that exist once for the whole run and survive scene
// loads. The first instance to come alive is kept; later copies are destroyed
// at the end of the frame in which they come alive, after the subclass's own
// come-alive hook has run on them.
template<class T> class PersistentSingleton : public host::Component {
public:
    // The live instance: the kept one, else an active one found in the loaded
    // scenes, else a new one on a new object with the host's default name.
    static T& Instance()
    {
        if (T* live = Slot().Get()) {
            return *live;
        }
        if (T* found = host::Engine::FindObjectOfType<T>()) {
            Slot() = found;
            return *found;
        }
        auto& object = host::GameObject::Create();
        T& created = object.template AddComponent<T>();
        Slot() = &created;
        return created;
    }

    static bool HasInstance() { return Slot().IsAlive(); }

    bool IsKeptInstance() const { return _enabled; }

protected:
    // Subclasses call this first from their own Awake.
    void Awake() override
    {
        if (!host::Application::IsPlaying()) {
            return;
        }
        host::Ref<T>& slot = Slot();
        if (!slot) {
            slot = static_cast<T*>(this);
            host::Engine::DontDestroyOnLoad(GetGameObject());
            _enabled = true;
        } else if (slot.Get() != this) {
            host::Engine::Destroy(GetGameObject());
        }
    }

private:
    static host::Ref<T>& Slot()
    {
        static host::Ref<T> instance;
        static const host::ResetRegistration reset { [] { instance.Reset(); } };
        return instance;
    }

    bool _enabled = false;
};

} // namespace prankcall

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

class Component;
class GameObject;

// The scene objects of the active and the persistent scene, the components
// that came alive, and the destroys waiting for the end of the frame. Only
// the engine, the scene objects and the components use it.
class ObjectTree {
public:
    using ObjectList = std::vector<std::unique_ptr<GameObject>>;

    static constexpr int ActiveScene = 0;
    static constexpr int PersistentScene = 1;

    static GameObject& Make(std::string name, GameObject* parent, bool active);
    static void SetParent(GameObject& object, GameObject* parent);
    static void RegisterComponent(Component& component);
    // A started component takes its place in the update step again.
    static void AddUpdating(Component& component);
    // The component may start at the next pass over the pending starts.
    static void QueueStart(Component& component);

    static void RequestDestroy(GameObject& object);
    static void RequestDestroy(Component& component);
    static void MakePersistent(GameObject& object);
    // Destroys the active scene's objects at once, running their hooks.
    static void DestroyActiveScene();

    static void VisitActive(const std::function<bool(GameObject&)>& visit);
    static std::vector<GameObject*> Roots();

    // The parts of a frame that walk the objects.
    static void RunPendingStarts();
    static void RunUpdates();
    static void RunEndOfFrame();

    // Hands over both scenes' objects and forgets every registration; the
    // caller destroys the objects without hooks.
    struct Taken {
        ObjectList scene;
        ObjectList persistent;
    };
    static Taken TakeAll();
    // Drops the registrations that destructors made while being taken down.
    static void ForgetRegistrations();

private:
    static ObjectList& OwnerList(GameObject& object);
    static GameObject& RootOf(GameObject& object);
    static std::unique_ptr<GameObject> Detach(GameObject& object);
    static void RunDestroyHooks(GameObject& object);
    static void RunComponentDestroyHooks(Component& component);
    static void DestroyNow(GameObject& object);
    static void DestroyNow(Component& component);
    static bool IsBeingDestroyed(const Component& component);
    // The slow paths of the frame's steps, out of line so that a frame with
    // nothing to start, update or destroy costs a test each.
    static void StartPending();
    static void UpdateAll();
    static void DestroyRequested();
    static void Visit(ObjectList& list, const std::function<bool(GameObject&)>& visit, bool& stop);
};

} // namespace host

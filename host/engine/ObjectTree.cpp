#include "host/engine/ObjectTree.h"

#include "host/engine/Component.h"
#include "host/engine/GameObject.h"
#include "host/engine/HookGuard.h"
#include "host/engine/Log.h"
#include "host/engine/Verify.h"

#include <algorithm>
#include <stdexcept>

namespace host {

namespace {

// A component with its place in the order of registration, in which the
// components start and update.
struct Registered {
    uint64_t order;
    Ref<Component> component;
};

// Makes the start queue a heap with the earliest registration on top.
struct LaterFirst {
    bool operator()(const Registered& a, const Registered& b) const { return a.order > b.order; }
};

using ObjectList = ObjectTree::ObjectList;

// The objects, in a function-local static: it is destroyed before the
// statics that it was built after, which the objects' destructors may use.
struct TreeState {
    ObjectList roots[2];
};

TreeState& State()
{
    static TreeState state;
    return state;
}

// What the frame loop walks each frame: only weak handles, so it can live
// initialised at compile time and be read without a guard.
struct FrameLists {
    uint64_t nextOrder = 0;
    // The started components that update, in order of registration. Those
    // that leave it during the update step are reset there and erased after.
    std::vector<Registered> updating;
    // The update step under way and its place in `updating`, so that a
    // component coming back meanwhile is updated in this step when it has
    // not been reached yet.
    bool updateStep = false;
    std::size_t updateCursor = 0;
    // The components that may start: every one that registered, awoke or
    // was enabled and has not started, a heap by order of registration.
    // Any other component that has not started is inactive, disabled or
    // not awoken, and the Awake or OnEnable call that changes that queues it
    // again.
    std::vector<Registered> startQueue;
    // Queued during a pass behind the component it started last: they wait
    // for the next frame's pass.
    std::vector<Registered> startLater;
    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
};

constinit FrameLists lists;

} // namespace

ObjectTree::ObjectList& ObjectTree::OwnerList(GameObject& object)
{
    return object._parent != nullptr ? object._parent->_children : State().roots[RootOf(object)._scene];
}

GameObject& ObjectTree::RootOf(GameObject& object)
{
    GameObject* root = &object;
    while (root->_parent != nullptr) {
        root = root->_parent;
    }
    return *root;
}

std::unique_ptr<GameObject> ObjectTree::Detach(GameObject& object)
{
    auto& list = OwnerList(object);
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == &object; });
    HOST_VERIFY(found != list.end(), "object not found in its owner: " + object._name);
    auto owned = std::move(*found);
    list.erase(found);
    return owned;
}

GameObject& ObjectTree::Make(std::string name, GameObject* parent, bool active)
{
    auto object = std::make_unique<GameObject>(GameObjectKey {}, std::move(name));
    object->_activeSelf = active;
    object->_activeInHierarchy = active && (parent == nullptr || parent->_activeInHierarchy);
    GameObject& ref = *object;
    if (parent != nullptr) {
        object->_parent = parent;
        parent->_children.push_back(std::move(object));
    } else {
        object->_scene = ActiveScene;
        State().roots[ActiveScene].push_back(std::move(object));
    }
    if (ref.ActiveInHierarchy()) {
        ref.ActivateComponents();
    }
    return ref;
}

void ObjectTree::SetParent(GameObject& object, GameObject* parent)
{
    if (parent == object._parent) {
        return;
    }
    for (const GameObject* ancestor = parent; ancestor != nullptr; ancestor = ancestor->_parent) {
        if (ancestor == &object) {
            throw std::invalid_argument("cannot parent " + object._name + " under its own descendant");
        }
    }
    const bool wasActive = object.ActiveInHierarchy();
    auto owned = Detach(object);
    object._parent = parent;
    if (parent != nullptr) {
        parent->_children.push_back(std::move(owned));
    } else {
        object._scene = ActiveScene;
        State().roots[ActiveScene].push_back(std::move(owned));
    }
    object.RefreshActivity();
    object.PropagateActivity(wasActive);
}

void ObjectTree::RegisterComponent(Component& component)
{
    component._order = lists.nextOrder++;
    QueueStart(component);
}

void ObjectTree::QueueStart(Component& component)
{
    component._startQueued = true;
    lists.startQueue.push_back(Registered { component._order, Ref<Component>(component) });
    std::push_heap(lists.startQueue.begin(), lists.startQueue.end(), LaterFirst {});
}

// Keeps the update step in the order of registration.
void ObjectTree::AddUpdating(Component& component)
{
    auto& updating = lists.updating;
    const auto at = std::upper_bound(updating.begin(), updating.end(), component._order,
        [](uint64_t order, const Registered& other) { return order < other.order; });
    const auto index = static_cast<std::size_t>(at - updating.begin());
    updating.insert(at, Registered { component._order, Ref<Component>(component) });
    component._inUpdateStep = true;
    if (lists.updateStep && index <= lists.updateCursor) {
        ++lists.updateCursor;
    }
}

// OnDisable, then OnDestroy for components that came alive, over a subtree.
void ObjectTree::RunDestroyHooks(GameObject& object)
{
    object._destroyRequested = true;
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        RunComponentDestroyHooks(*object._components[i]);
    }
    for (std::size_t i = 0; i < object._children.size(); ++i) {
        RunDestroyHooks(*object._children[i]);
    }
}

void ObjectTree::RunComponentDestroyHooks(Component& component)
{
    component._destroyRequested = true;
    component.RunDisable();
    if (component._awoken) {
        component._awoken = false;
        RunHook("OnDestroy", [&] { component.OnDestroy(); });
    }
}

void ObjectTree::DestroyNow(GameObject& object)
{
    RunDestroyHooks(object);
    auto owned = Detach(object);
    owned.reset();
}

void ObjectTree::DestroyNow(Component& component)
{
    RunComponentDestroyHooks(component);
    auto& list = component._gameObject->_components;
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == &component; });
    if (found != list.end()) {
        auto owned = std::move(*found);
        list.erase(found);
    }
}

void ObjectTree::RequestDestroy(GameObject& object)
{
    if (object._destroyRequested) {
        return;
    }
    object._destroyRequested = true;
    lists.destroyObjects.emplace_back(object);
}

void ObjectTree::RequestDestroy(Component& component)
{
    if (component._destroyRequested) {
        return;
    }
    component._destroyRequested = true;
    lists.destroyComponents.emplace_back(component);
}

void ObjectTree::MakePersistent(GameObject& object)
{
    if (object._parent != nullptr) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + object.Path());
        return;
    }
    if (object._scene == PersistentScene) {
        return;
    }
    auto owned = Detach(object);
    object._scene = PersistentScene;
    State().roots[PersistentScene].push_back(std::move(owned));
}

void ObjectTree::DestroyActiveScene()
{
    auto& roots = State().roots[ActiveScene];
    while (!roots.empty()) {
        DestroyNow(*roots.back());
    }
}

// A component whose destroy is already requested never starts.
bool ObjectTree::IsBeingDestroyed(const Component& component)
{
    if (component._destroyRequested) {
        return true;
    }
    for (const GameObject* object = component._gameObject; object != nullptr; object = object->_parent) {
        if (object->_destroyRequested) {
            return true;
        }
    }
    return false;
}

void ObjectTree::RunPendingStarts()
{
    if (!lists.startQueue.empty()) {
        StartPending();
    }
}

[[gnu::noinline]] void ObjectTree::StartPending()
{
    auto& queue = lists.startQueue;
    // In order of registration; components registered by a Start come last
    // and start in this pass too.
    bool any = false;
    uint64_t last = 0;
    while (!queue.empty()) {
        std::pop_heap(queue.begin(), queue.end(), LaterFirst {});
        Registered entry = std::move(queue.back());
        queue.pop_back();
        Component* component = entry.component.Get();
        if (component == nullptr) {
            continue;
        }
        if (any && entry.order < last) {
            lists.startLater.push_back(std::move(entry));
            continue;
        }
        any = true;
        last = entry.order;
        component->_startQueued = false;
        if (component->_started || !component->_awoken || !component->_enabled
            || !component->_gameObject->_activeInHierarchy || IsBeingDestroyed(*component)) {
            continue;
        }
        component->_started = true;
        AddUpdating(*component);
        RunHook("Start", [&] { component->Start(); });
    }
    for (auto& entry : lists.startLater) {
        queue.push_back(std::move(entry));
        std::push_heap(queue.begin(), queue.end(), LaterFirst {});
    }
    lists.startLater.clear();
}

void ObjectTree::RunUpdates()
{
    if (!lists.updating.empty()) {
        UpdateAll();
    }
}

[[gnu::noinline]] void ObjectTree::UpdateAll()
{
    auto& updating = lists.updating;
    // Components that are gone or leave the update step are reset in place
    // and erased after the step; the others keep their order. A component
    // leaves when its Update turns out to be the base one, when it pauses,
    // and when it is inactive or disabled with no OnEnable pending: the
    // OnEnable that makes it active and enabled again brings it back.
    bool left = false;
    lists.updateStep = true;
    for (lists.updateCursor = 0; lists.updateCursor < updating.size(); ++lists.updateCursor) {
        Component* component = updating[lists.updateCursor].component.Get();
        if (component == nullptr) {
            left = true;
            continue;
        }
        bool stays = component->_updates;
        if (stays && !component->_destroyRequested) {
            if (component->_enabled && component->_gameObject->_activeInHierarchy) {
                RunHook("Update", [&] { component->Update(); });
                stays = component->_updates;
            } else {
                stays = component->_enableHookActive;
            }
        }
        if (!stays) {
            component->_inUpdateStep = false;
            // The list may have grown meanwhile: index it again.
            updating[lists.updateCursor].component.Reset();
            left = true;
        }
    }
    lists.updateStep = false;
    if (left) {
        std::erase_if(updating, [](const Registered& entry) { return entry.component.Get() == nullptr; });
    }
}

void ObjectTree::RunEndOfFrame()
{
    if (!lists.destroyObjects.empty() || !lists.destroyComponents.empty()) {
        DestroyRequested();
    }
}

[[gnu::noinline]] void ObjectTree::DestroyRequested()
{
    while (!lists.destroyObjects.empty() || !lists.destroyComponents.empty()) {
        auto components = std::move(lists.destroyComponents);
        lists.destroyComponents.clear();
        for (auto& ref : components) {
            if (Component* component = ref.Get()) {
                DestroyNow(*component);
            }
        }
        auto objects = std::move(lists.destroyObjects);
        lists.destroyObjects.clear();
        for (auto& ref : objects) {
            if (GameObject* object = ref.Get()) {
                DestroyNow(*object);
            }
        }
    }
}

void ObjectTree::Visit(ObjectList& list, const std::function<bool(GameObject&)>& visit, bool& stop)
{
    for (std::size_t i = 0; i < list.size() && !stop; ++i) {
        GameObject& object = *list[i];
        if (!object._activeSelf) {
            continue;
        }
        if (visit(object)) {
            stop = true;
            return;
        }
        Visit(object._children, visit, stop);
    }
}

void ObjectTree::VisitActive(const std::function<bool(GameObject&)>& visit)
{
    bool stop = false;
    Visit(State().roots[ActiveScene], visit, stop);
    if (!stop) {
        Visit(State().roots[PersistentScene], visit, stop);
    }
}

std::vector<GameObject*> ObjectTree::Roots()
{
    std::vector<GameObject*> roots;
    for (auto& list : State().roots) {
        for (auto& object : list) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

ObjectTree::Taken ObjectTree::TakeAll()
{
    auto& state = State();
    // Move everything out first: destructors may call back into the tree.
    Taken taken { std::move(state.roots[ActiveScene]), std::move(state.roots[PersistentScene]) };
    state.roots[ActiveScene].clear();
    state.roots[PersistentScene].clear();
    lists.updating.clear();
    lists.startQueue.clear();
    lists.startLater.clear();
    lists.destroyObjects.clear();
    lists.destroyComponents.clear();
    return taken;
}

void ObjectTree::ForgetRegistrations()
{
    lists.updating.clear();
    lists.startQueue.clear();
    lists.startLater.clear();
}

} // namespace host

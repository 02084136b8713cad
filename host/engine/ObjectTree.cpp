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

using ObjectList = ObjectTree::ObjectList;

struct TreeState {
    ObjectList roots[2];
    uint64_t nextOrder = 0;
    // The started components that update, in order of registration.
    std::vector<Registered> updating;
    std::vector<Registered> pendingStart;
    // What the last pass over the pending starts left waiting, and the count
    // of activations then: while neither changed, none of them can start.
    std::size_t waitingStarts = 0;
    uint64_t activations = 0;
    uint64_t activationsAtLastPass = 0;
    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
};

TreeState& State()
{
    static TreeState state;
    return state;
}

// Keeps the update step in the order of registration.
void AddUpdating(Registered entry)
{
    auto& updating = State().updating;
    const auto at = std::upper_bound(updating.begin(), updating.end(), entry.order,
        [](uint64_t order, const Registered& other) { return order < other.order; });
    updating.insert(at, std::move(entry));
}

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
    object.PropagateActivity(wasActive);
}

void ObjectTree::RegisterComponent(Component& component)
{
    auto& state = State();
    state.pendingStart.push_back(Registered { state.nextOrder++, Ref<Component>(component) });
}

void ObjectTree::NoteActivation()
{
    ++State().activations;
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
    State().destroyObjects.emplace_back(object);
}

void ObjectTree::RequestDestroy(Component& component)
{
    if (component._destroyRequested) {
        return;
    }
    component._destroyRequested = true;
    State().destroyComponents.emplace_back(component);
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
    auto& state = State();
    if (state.pendingStart.size() == state.waitingStarts && state.activations == state.activationsAtLastPass) {
        return;
    }
    std::vector<Registered> waiting;
    while (!state.pendingStart.empty()) {
        auto batch = std::move(state.pendingStart);
        state.pendingStart.clear();
        for (auto& entry : batch) {
            Component* component = entry.component.Get();
            if (component == nullptr || component->_started || IsBeingDestroyed(*component)) {
                continue;
            }
            if (!component->IsActiveAndEnabled() || !component->_awoken) {
                waiting.push_back(std::move(entry));
                continue;
            }
            component->_started = true;
            AddUpdating(std::move(entry));
            RunHook("Start", [&] { component->Start(); });
        }
    }
    state.pendingStart = std::move(waiting);
    state.waitingStarts = state.pendingStart.size();
    state.activationsAtLastPass = state.activations;
}

void ObjectTree::RunUpdates()
{
    auto& updating = State().updating;
    // Components that are gone, or whose Update turned out to be the base
    // one, leave the list; the others keep their order.
    const std::size_t count = updating.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = updating[i].component.Get();
        if (component == nullptr) {
            continue;
        }
        if (!component->_destroyRequested && component->IsActiveAndEnabled()) {
            RunHook("Update", [&] { component->Update(); });
            if (!component->_updates) {
                continue;
            }
        }
        if (kept != i) {
            updating[kept] = std::move(updating[i]);
        }
        ++kept;
    }
    updating.erase(
        updating.begin() + static_cast<std::ptrdiff_t>(kept), updating.begin() + static_cast<std::ptrdiff_t>(count));
}

void ObjectTree::RunEndOfFrame()
{
    auto& state = State();
    while (!state.destroyObjects.empty() || !state.destroyComponents.empty()) {
        auto components = std::move(state.destroyComponents);
        state.destroyComponents.clear();
        for (auto& ref : components) {
            if (Component* component = ref.Get()) {
                DestroyNow(*component);
            }
        }
        auto objects = std::move(state.destroyObjects);
        state.destroyObjects.clear();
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
    state.updating.clear();
    state.pendingStart.clear();
    state.waitingStarts = 0;
    state.destroyObjects.clear();
    state.destroyComponents.clear();
    return taken;
}

void ObjectTree::ForgetRegistrations()
{
    auto& state = State();
    state.updating.clear();
    state.pendingStart.clear();
    state.waitingStarts = 0;
}

} // namespace host

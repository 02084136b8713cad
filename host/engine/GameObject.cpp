/*
 * Keeps objects in a tree and turns changes of activity into component hooks, leaving creation,
 * reparenting and registration to ObjectTree. SetActive works in two passes: it first refreshes
 * the cached `_activeInHierarchy` flags down the subtree, then runs the hooks, so the first hook
 * already finds the flags below it up to date. Lookups go through children by name, while a
 * message reaches only the object's own components.
 */
#include "host/engine/GameObject.h"

#include "host/engine/ObjectTree.h"

#include <stdexcept>

namespace host {

GameObject::GameObject(GameObjectKey /*key*/, std::string name)
    : _name(std::move(name))
{
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, GameObject* parent)
{
    return ObjectTree::Make(std::move(name), parent, true);
}

GameObject& GameObject::CreateInactive(std::string name, GameObject* parent)
{
    return ObjectTree::Make(std::move(name), parent, false);
}

void GameObject::SetParent(GameObject* parent)
{
    ObjectTree::SetParent(*this, parent);
}

void GameObject::SetActive(bool active)
{
    if (_activeSelf == active) {
        return;
    }
    // Taken before the flag changes. Under an inactive parent it is false before and after, so
    // PropagateActivity runs no hooks.
    const bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    RefreshActivity();
    PropagateActivity(wasActive);
}

void GameObject::RefreshActivity()
{
    const bool active = _activeSelf && (_parent == nullptr || _parent->_activeInHierarchy);
    // Children depend on this object only through this flag, so when it is unchanged the subtree
    // needs no visit.
    if (active == _activeInHierarchy) {
        return;
    }
    _activeInHierarchy = active;
    for (const auto& child : _children) {
        child->RefreshActivity();
    }
}

void GameObject::PropagateActivity(bool wasActive)
{
    const bool nowActive = ActiveInHierarchy();
    if (wasActive == nowActive) {
        return;
    }
    if (nowActive) {
        ActivateComponents();
    } else {
        DeactivateComponents();
    }
}

void GameObject::ActivateComponents()
{
    // Hooks may add components or children; those that come alive on their
    // own while this object is active are not visited twice.
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count && i < _components.size(); ++i) {
        // A hook may deactivate the object: the rest then wait for the next activation.
        if (!ActiveInHierarchy()) {
            return;
        }
        // Refers to the component rather than its slot in the list, so it stays valid if a hook
        // adds components and the list grows.
        Component& component = *_components[i];
        component.RunAwake();
        component.RunEnable();
    }
    const std::size_t children = _children.size();
    for (std::size_t i = 0; i < children && i < _children.size(); ++i) {
        GameObject& child = *_children[i];
        // Checked for each child, because a hook in an earlier one may have deactivated this
        // object.
        if (child._activeSelf && ActiveInHierarchy()) {
            child.ActivateComponents();
        }
    }
}

void GameObject::DeactivateComponents()
{
    // The size is read anew each time. A component added by a hook while the object is inactive
    // was never enabled, so RunDisable returns at once.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        _components[i]->RunDisable();
    }
    for (std::size_t i = 0; i < _children.size(); ++i) {
        GameObject& child = *_children[i];
        // A child switched off itself was already inactive, and so was everything below it.
        if (child._activeSelf) {
            child.DeactivateComponents();
        }
    }
}

void GameObject::Attach(std::unique_ptr<Component> component)
{
    Component& added = *component;
    // The owner is set and the component registered before any hook runs, since hooks may reach
    // the object through it and RunAwake queues it for its start.
    added._gameObject = this;
    _components.push_back(std::move(component));
    ObjectTree::RegisterComponent(added);
    if (ActiveInHierarchy()) {
        added.RunAwake();
        added.RunEnable();
    }
}

GameObject* GameObject::Find(std::string_view path) const
{
    const GameObject* current = this;
    while (!path.empty()) {
        // For "a/b" the first round takes "a" and leaves "b"; the second finds no slash, takes all
        // of "b" and leaves the path empty, which ends the loop. An empty path returns this
        // object.
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->_name == name) {
                next = child.get();
                // Only the first child of that name is followed; a later namesake is not tried if
                // the rest of the path fails.
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view {} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

GameObject* GameObject::FindDeep(std::string_view name) const
{
    for (const auto& child : _children) {
        if (child->_name == name) {
            return child.get();
        }
        // Depth first: a child's whole subtree is searched before its next sibling. The object
        // itself is not a candidate.
        if (auto* found = child->FindDeep(name)) {
            return found;
        }
    }
    return nullptr;
}

std::string GameObject::Path() const
{
    return _parent == nullptr ? _name : _parent->Path() + "/" + _name;
}

bool GameObject::PersistsAcrossScenes() const
{
    const GameObject* root = this;
    while (root->_parent != nullptr) {
        root = root->_parent;
    }
    // Only the root's mark counts, so a child follows whichever root it is under.
    return root->_scene == 1;
}

bool GameObject::SendMessage(const std::string& method, const std::string& argument)
{
    bool handled = false;
    // Index loop: a handler may add components to this object.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        // ReceiveMessage stands left of the `||`, so later components still get the message after
        // one has handled it.
        handled = _components[i]->ReceiveMessage(method, argument) || handled;
    }
    return handled;
}

} // namespace host

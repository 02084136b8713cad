#pragma once

#include "host/engine/Component.h"
#include "host/engine/Math.h"
#include "host/engine/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

class ObjectTree;

// Only the engine constructs scene objects; use GameObject::Create.
class GameObjectKey {
    friend class ObjectTree;
    GameObjectKey() = default;
};

// A scene object: a name, an active flag, a rectangle, children it owns and
// components it owns. Objects without a parent are owned by a scene.
class GameObject : public Object {
public:
    static constexpr const char* DefaultName = "New Game Object";

    // Creates a root object in the active scene, or a child of `parent`.
    static GameObject& Create(std::string name = DefaultName, GameObject* parent = nullptr);
    // The same, created inactive: the caller finishes building it (components,
    // editor values) and activates it, so that every Awake sees the built tree.
    static GameObject& CreateInactive(std::string name = DefaultName, GameObject* parent = nullptr);

    GameObject(GameObjectKey key, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    GameObject* Parent() const { return _parent; }
    void SetParent(GameObject* parent);
    std::size_t ChildCount() const { return _children.size(); }
    GameObject& Child(std::size_t index) const { return *_children.at(index); }
    // A descendant by a '/'-separated path of names, or null.
    GameObject* Find(std::string_view path) const;
    // The first descendant with that name, depth first, or null.
    GameObject* FindDeep(std::string_view name) const;
    std::string Path() const;

    RectTransform& Rect() { return _rect; }
    const RectTransform& Rect() const { return _rect; }

    bool IsDestroyRequested() const { return _destroyRequested; }
    bool PersistsAcrossScenes() const;

    template<class T, class... Args> T& AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template<class T> T* GetComponent() const
    {
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                return match;
            }
        }
        return nullptr;
    }

    template<class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> found;
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                found.push_back(match);
            }
        }
        return found;
    }

    // This object's component or the first one found among its descendants.
    template<class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !ActiveInHierarchy()) {
            return nullptr;
        }
        if (auto* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& child : _children) {
            if (auto* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template<class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Delivers a named message to every component that handles it; false when none does.
    bool SendMessage(const std::string& method, const std::string& argument);

private:
    friend class Component;
    friend class ObjectTree;

    template<class T> void CollectInChildren(std::vector<T*>& found, bool includeInactive) const
    {
        if (!includeInactive && !ActiveInHierarchy()) {
            return;
        }
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                found.push_back(match);
            }
        }
        for (const auto& child : _children) {
            child->CollectInChildren<T>(found, includeInactive);
        }
    }

    void Attach(std::unique_ptr<Component> component);
    // Runs Awake/OnEnable or OnDisable on this subtree after its hierarchy
    // activity changed from `wasActive`.
    void PropagateActivity(bool wasActive);
    // Brings the kept hierarchy activity of this subtree in line with the
    // active flags and parents. Called on every such change before any hook
    // runs, so that hooks read what a walk up the parents would give.
    void RefreshActivity();
    void ActivateComponents();
    void DeactivateComponents();

    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyRequested = false;
    GameObject* _parent = nullptr; // the owner of this object, when not a scene root
    int _scene = 0;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    RectTransform _rect;
};

} // namespace host

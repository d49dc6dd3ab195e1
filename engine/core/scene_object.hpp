#pragma once
// An object in a scene: a name, a tag, an active flag, one Transform and any
// number of components. The scene owns its objects; keep Ref<SceneObject>
// across frames, never a raw pointer.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/object_store.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"

namespace Engine {

class Component;
class Transform;
class Scene;
class SceneObject;
namespace detail {
struct Lifecycle;
}  // namespace detail

class SceneObject final : public Object {
public:
    // Belongs to a scene once the scene's store has taken it (Scene::CreateObject).
    explicit SceneObject(std::string name);
    ~SceneObject() override;

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    SceneObject* AsSceneObject() override { return this; }

    bool ActiveSelf() const { return _activeSelf; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *_transform; }
    Scene& GetScene() const { return _store->Owner(); }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // Takes a component made elsewhere (the type registry makes them by name).
    Component& Attach(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // The first live component of type T for which `accept` is true, without
    // building a list (for lookups on hot paths).
    template <class T, class Accept>
    T* FindComponent(Accept&& accept) const;
    // Searches this object, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Searches this object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    // Live components in the order they were added (Transform first).
    std::vector<Component*> Components() const;
    // The same into `out` (cleared first), whose buffer a caller may keep.
    void ComponentsInto(std::vector<Component*>& out) const;
    // The object of the parent transform, or null at the root.
    SceneObject* ParentObject() const;

private:
    friend struct detail::Lifecycle;
    friend class Transform;
    friend class ObjectStore;

    void CollectInChildren(std::vector<Component*>& out, bool includeInactive) const;

    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    ObjectStore* _store = nullptr;  // its scene's
    std::size_t _slot = 0;          // position in the store
    Transform _ownTransform;        // every object has one: kept inline, not on the heap
    Transform* _transform = &_ownTransform;
    // The other components, in the order they were added; null slots are swept.
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace Engine

namespace Engine {

namespace detail {
// The component as a T, or null. A final T is matched by its exact dynamic
// type, which costs one type comparison where dynamic_cast walks the class
// chain; any other T (a base, an interface) takes dynamic_cast.
template <class T>
T* ComponentAs(Component* c) {
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_final_v<Plain> && std::is_base_of_v<Component, Plain>) {
        return typeid(*c) == typeid(Plain) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
}  // namespace detail

template <class T>
T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}

template <class T>
T* SceneObject::GetComponent() const {
    if constexpr (std::is_base_of_v<T, Transform>) {
        return _transform;
    }
    for (const auto& c : _components) {
        if (c && c->IsAlive()) {
            if (auto* t = detail::ComponentAs<T>(c.get())) {
                return t;
            }
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    if constexpr (std::is_base_of_v<T, Transform>) {
        out.push_back(_transform);
    }
    for (const auto& c : _components) {
        if (c && c->IsAlive()) {
            if (auto* t = detail::ComponentAs<T>(c.get())) {
                out.push_back(t);
            }
        }
    }
    return out;
}

template <class T, class Accept>
T* SceneObject::FindComponent(Accept&& accept) const {
    for (const auto& c : _components) {
        if (c && c->IsAlive()) {
            if (auto* t = detail::ComponentAs<T>(c.get()); t != nullptr && accept(*t)) {
                return t;
            }
        }
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    CollectInChildren(all, includeInactive);
    for (Component* c : all) {
        if (auto* t = detail::ComponentAs<T>(c)) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    CollectInChildren(all, includeInactive);
    std::vector<T*> out;
    for (Component* c : all) {
        if (auto* t = detail::ComponentAs<T>(c)) {
            out.push_back(t);
        }
    }
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o != nullptr; o = o->ParentObject()) {
        if (auto* found = o->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace Engine

/*
 * Ties a scene object to its inline transform and its added components, and gathers live
 * components from one object or a whole subtree. Activation and the start of a component's life
 * are handed to Lifecycle. Parent and child objects are reached through the transforms, which hold
 * the only hierarchy links.
 */
#include "engine/core/scene_object.hpp"

#include "engine/core/lifecycle.hpp"

namespace Engine {

SceneObject::SceneObject(std::string name) : Object(std::move(name)) {
    // The inline transform never passes through Attach, so its owner and state flags are set here.
    _transform->_owner = this;
    _transform->_created = true;
    _transform->_live = true;
}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    detail::Lifecycle::SetActive(*this, active);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref._owner = this;
    _components.push_back(std::move(component));
    // Comes last, so that the component already has its owner and its place in the list.
    detail::Lifecycle::Attached(ref);
    return ref;
}

std::vector<Component*> SceneObject::Components() const {
    std::vector<Component*> out;
    out.reserve(_components.size() + 1);
    ComponentsInto(out);
    return out;
}

void SceneObject::ComponentsInto(std::vector<Component*>& out) const {
    out.clear();
    out.push_back(_transform);
    for (const auto& c : _components) {
        if (c && c->IsAlive()) {
            out.push_back(c.get());
        }
    }
}

SceneObject* SceneObject::ParentObject() const {
    Transform* parent = _transform->Parent();
    return parent != nullptr ? &parent->Owner() : nullptr;
}

void SceneObject::CollectInChildren(std::vector<Component*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) {
        // An inactive object cuts off its whole subtree, not just itself.
        return;
    }
    out.push_back(_transform);
    for (const auto& c : _components) {
        if (c && c->IsAlive()) {
            out.push_back(c.get());
        }
    }
    for (Transform* child : _transform->Children()) {
        child->Owner().CollectInChildren(out, includeInactive);
    }
}

}  // namespace Engine

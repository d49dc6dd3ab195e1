#include "engine/core/object_store.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"

namespace Engine {

ObjectStore::ObjectStore(Scene& owner) : _owner(&owner) {}
ObjectStore::~ObjectStore() = default;

SceneObject& ObjectStore::Add(std::unique_ptr<SceneObject> object) {
    SceneObject& added = *object;
    added._store = this;
    added._slot = _objects.size();
    _objects.push_back(std::move(object));
    return added;
}

void ObjectStore::Adopt(SceneObject& o) {
    ObjectStore& from = *o._store;
    if (&from != this) {
        Add(from.Release(o));
    }
    for (Transform* child : o.GetTransform().Children()) {
        Adopt(child->Owner());
    }
}

std::unique_ptr<SceneObject> ObjectStore::Release(SceneObject& object) {
    _needsCompact = true;
    return std::move(_objects[object._slot]);
}

void ObjectStore::DropEmptySlots() {
    _needsCompact = false;
    std::erase(_objects, nullptr);
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        _objects[i]->_slot = i;
    }
}

}  // namespace Engine

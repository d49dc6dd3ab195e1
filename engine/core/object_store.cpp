/*
 * Keeps a scene's objects in slots and moves them between stores without disturbing a walk over
 * the list. Releasing an object only empties its slot and flags the store; DropEmptySlots later
 * closes the gaps. The process-wide counter rises once per flagged store, however many slots it
 * has empty.
 */
#include "engine/core/object_store.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"

namespace Engine {

std::atomic<std::size_t> ObjectStore::s_storesToCompact{0};

ObjectStore::ObjectStore(Scene& owner) : _owner(&owner) {}
ObjectStore::~ObjectStore() {
    // Without this, a store destroyed while flagged would keep StoresToCompact() above zero for
    // good.
    MarkClean();
}

void ObjectStore::MarkClean() {
    if (_needsCompact) {
        _needsCompact = false;
        s_storesToCompact.fetch_sub(1, std::memory_order_relaxed);
    }
}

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
    if (!_needsCompact) {
        _needsCompact = true;
        s_storesToCompact.fetch_add(1, std::memory_order_relaxed);
    }
    return std::move(_objects[object._slot]);
}

void ObjectStore::DropEmptySlots() {
    MarkClean();
    std::erase(_objects, nullptr);
    // Survivors have shifted, so Release needs fresh indices: in [A, null, C], C goes from slot 2
    // to 1.
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        _objects[i]->_slot = i;
    }
}

}  // namespace Engine

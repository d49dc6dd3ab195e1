/*
 * Stores a scene's objects in a vector of owning slots, with each object remembering its index so
 * that a move to another scene needs no search. A move leaves a null slot behind, and destroyed
 * objects may still occupy theirs, so the queries skip both.
 */
#include "engine/scene/scene.hpp"

#include <filesystem>

#include "engine/core/lifecycle.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/runtime/log.hpp"
#include "engine/scene/scene_internal.hpp"

namespace Engine {

namespace {
// Starts at 1, so a scene operation's default unloadHandle of 0 matches no scene.
int g_nextSceneHandle = 1;
}

Scene::Scene(std::string path, int buildIndex)
    : _path(std::move(path)), _buildIndex(buildIndex), _handle(g_nextSceneHandle++) {}

Scene::~Scene() = default;

std::string Scene::Name() const {
    // A path of "levels/cave.scene" gives "cave".
    return std::filesystem::path(_path).stem().string();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<SceneObject>(std::move(name), *this);
    SceneObject& ref = *object;
    // The index that the push_back below fills; MoveSubtreeToScene uses it to find the owning
    // pointer.
    ref._slot = _objects.size();
    _objects.push_back(std::move(object));
    if (parent != nullptr) {
        ref.GetTransform().SetParent(parent, false);
    }
    return ref;
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : _objects) {
        if (o && o->IsAlive() && o->GetTransform().Parent() == nullptr) {
            out.push_back(o.get());
        }
    }
    return out;
}

std::vector<SceneObject*> Scene::Objects() const {
    std::vector<SceneObject*> out;
    out.reserve(_objects.size());
    for (const auto& o : _objects) {
        if (o && o->IsAlive()) {
            out.push_back(o.get());
        }
    }
    return out;
}

int Scene::ObjectCount() const {
    int count = 0;
    for (const auto& o : _objects) {
        count += (o && o->IsAlive()) ? 1 : 0;
    }
    return count;
}

namespace detail {

void MoveSubtreeToScene(SceneObject& o, Scene& target) {
    Scene& from = o.GetScene();
    if (&from != &target) {
        // The slot is left null instead of erased, since erasing would shift later objects and
        // make their _slot wrong.
        auto owned = std::move(from._objects[o._slot]);
        from._needsSweep = true;
        o._scene = &target;
        o._slot = target._objects.size();
        target._objects.push_back(std::move(owned));
    }
    // Done even when this object is already in the target, so that descendants elsewhere still
    // follow.
    for (Transform* child : o.GetTransform().Children()) {
        MoveSubtreeToScene(child->Owner(), target);
    }
}

void ClearScene(Scene& scene) {
    // RootObjects returns a separate vector, so changes to _objects during the destroys do not
    // disturb this loop.
    for (SceneObject* root : scene.RootObjects()) {
        Lifecycle::DestroyNow(*root);
    }
    scene._loaded = false;
}

}  // namespace detail
}  // namespace Engine

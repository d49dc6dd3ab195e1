/*
 * Keeps a scene's objects in one store and answers questions about them by walking its slots.
 * Destroyed objects stay in their slots until the store is compacted, so each walk skips empty
 * slots and objects no longer alive. Clearing a scene destroys its objects but leaves the Scene
 * itself to its owner.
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
// Counts up for the whole process, so a queued unload that holds a handle cannot hit a later scene
// by mistake.
int g_nextSceneHandle = 1;
}

Scene::Scene(std::string path, int buildIndex)
    : _path(std::move(path)), _buildIndex(buildIndex), _handle(g_nextSceneHandle++) {}

Scene::~Scene() = default;

std::string Scene::Name() const {
    return std::filesystem::path(_path).stem().string();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    SceneObject& ref = _objects.Add(std::make_unique<SceneObject>(std::move(name)));
    if (parent != nullptr) {
        ref.GetTransform().SetParent(parent, false);
    }
    return ref;
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : _objects.Slots()) {
        if (o && o->IsAlive() && o->GetTransform().Parent() == nullptr) {
            out.push_back(o.get());
        }
    }
    return out;
}

std::vector<SceneObject*> Scene::Objects() const {
    std::vector<SceneObject*> out;
    ObjectsInto(out);
    return out;
}

void Scene::ObjectsInto(std::vector<SceneObject*>& out) const {
    out.clear();
    // The slot count is an upper bound, so the pushes below do not reallocate.
    out.reserve(_objects.Slots().size());
    for (const auto& o : _objects.Slots()) {
        if (o && o->IsAlive()) {
            out.push_back(o.get());
        }
    }
}

int Scene::ObjectCount() const {
    int count = 0;
    for (const auto& o : _objects.Slots()) {
        count += (o && o->IsAlive()) ? 1 : 0;
    }
    return count;
}

namespace detail {

void MoveSubtreeToScene(SceneObject& root, Scene& target) {
    target._objects.Adopt(root);
}

void ClearScene(Scene& scene) {
    // RootObjects returns a copy, so destroying objects does not disturb this loop.
    for (SceneObject* root : scene.RootObjects()) {
        Lifecycle::DestroyNow(*root);
    }
    scene._loaded = false;
}

}  // namespace detail
}  // namespace Engine

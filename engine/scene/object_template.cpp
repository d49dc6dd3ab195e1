/*
 * Creates scene objects from a template: Instantiate picks the scene and opens a lifecycle batch,
 * then Build makes the root and lets the builder fill it.
 */
#include "engine/scene/object_template.hpp"

#include "engine/core/lifecycle.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"

namespace Engine {

ObjectTemplate::ObjectTemplate(std::string name, Builder builder)
    : Asset(std::move(name)), _builder(std::move(builder)) {}

SceneObject& ObjectTemplate::Build(Scene& scene, Transform* parent) const {
    SceneObject& root = scene.CreateObject(Name(), parent);
    // Calling an empty std::function would throw; without a builder the root stays bare.
    if (_builder) {
        _builder(root);
    }
    return root;
}

SceneObject& Instantiate(const ObjectTemplate& objectTemplate, Transform* parent) {
    Scene& scene = parent != nullptr ? parent->Owner().GetScene() : SceneManager::ActiveScene();
    // Must span the whole Build call, so that OnCreate and OnEnable wait for the complete
    // hierarchy.
    detail::LifecycleBatch batch;
    return objectTemplate.Build(scene, parent);
}

}  // namespace Engine

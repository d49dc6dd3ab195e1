#pragma once
// A reusable object hierarchy, instantiated into a scene by code or by a
// level. Templates made in code build their objects with a function; authored
// templates (read from files) derive from this class too.

#include <functional>
#include <string>

#include "engine/core/asset.hpp"

namespace Engine {

class SceneObject;
class Scene;
class Transform;

class ObjectTemplate : public Asset {
public:
    using Builder = std::function<void(SceneObject& root)>;

    ObjectTemplate() = default;
    // A template whose root object is named `name` and filled by `builder`.
    ObjectTemplate(std::string name, Builder builder);

    // Builds the hierarchy in `scene`, under `parent` when given. The engine
    // calls the new components' OnCreate and OnEnable only after the whole
    // hierarchy exists, so that components may refer to each other.
    virtual SceneObject& Build(Scene& scene, Transform* parent) const;

private:
    Builder _builder;
};

// Instantiates under `parent` (local pose from the template) or, without a
// parent, at the root of the active scene.
SceneObject& Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);

}  // namespace Engine

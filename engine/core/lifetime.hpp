#pragma once
// Making and destroying scene objects and components.

#include <string>

namespace Engine {

class Object;
class SceneObject;
class Transform;

// A new object in the active scene, under `parent` when given (then in the
// parent's scene). Defined by the scene layer, which knows the active scene.
SceneObject& CreateObject(std::string name = "SceneObject", Transform* parent = nullptr);

// Destroys a scene object (with its children) or a component at the end of
// the current frame. Destroying twice, or a destroyed object, does nothing.
void Destroy(Object* object);
// Destroys at once: OnDisable and OnDestroy run now and handles read as
// absent on return. The memory is freed only after every engine call on the
// stack has returned, so an object may destroy itself from its own callback.
void DestroyImmediate(Object* object);

}  // namespace Engine

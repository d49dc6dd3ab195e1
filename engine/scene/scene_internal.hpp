#pragma once
// Engine-internal scene operations shared by transforms and the scene manager.

namespace Engine {
class SceneObject;
class Scene;
}  // namespace Engine

namespace Engine::detail {

// Hands an object and its descendants over to another scene.
void MoveSubtreeToScene(SceneObject& root, Scene& target);
// Destroys every object of the scene at once and marks it unloaded.
void ClearScene(Scene& scene);

}  // namespace Engine::detail

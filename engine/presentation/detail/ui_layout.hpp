#pragma once
// Engine-internal: layout queries for any UI object, with or without a
// UiElement (an object without one fills its parent's rect).

#include "engine/presentation/ui_rect.hpp"

namespace Engine {
class Canvas;
class SceneObject;
}  // namespace Engine

namespace Engine::detail {

Canvas* CanvasOf(const SceneObject& object);
UiRect ScreenRectOf(const SceneObject& object);
float AlphaOf(const SceneObject& object);
bool InteractableOf(const SceneObject& object);

}  // namespace Engine::detail

#pragma once
// The host of routines that must end with the current scene. One per scene,
// created on the first request in that scene and destroyed with it; none
// while the application quits.

#include "engine/data/scene_singleton.hpp"

namespace Quorvale::Ostrel::Common::Utility {

class SceneComponentSurrogate final : public Engine::SceneSingleton<SceneComponentSurrogate> {};

}  // namespace Quorvale::Ostrel::Common::Utility

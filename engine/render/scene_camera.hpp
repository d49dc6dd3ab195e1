#pragma once
// The view of the scenes' own camera, as the presentation layer's camera
// selector leaves it; empty when the scenes have no active camera.

#include <optional>

#include "engine/render/camera_view.hpp"

namespace Engine::Render {

std::optional<CameraView> SceneCameraView();

}  // namespace Engine::Render

#include "engine/render/scene_camera.hpp"

namespace Engine::Render {

std::optional<CameraView> SceneCameraView() {
    return std::nullopt;
}

}  // namespace Engine::Render

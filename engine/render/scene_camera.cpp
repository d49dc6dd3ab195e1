#include "engine/render/scene_camera.hpp"

#include "engine/core/transform.hpp"
#include "engine/presentation/camera.hpp"
#include "engine/presentation/screen.hpp"
#include "engine/presentation/virtual_camera.hpp"

namespace Engine::Render {

// The renderer builds its own left-handed view and projection from the pose
// (the aspect is the frame's), so only the camera's pose and lens are read
// here. The camera's transform is where its CameraBrain left it in the
// presentation phase, which runs before the render phase.
std::optional<CameraView> SceneCameraView() {
    if (const Camera* camera = Camera::Main()) {
        const Transform& t = camera->GetTransform();
        return CameraView{.position = t.Position(),
                          .rotation = t.Rotation(),
                          .fieldOfView = camera->FieldOfViewFor(Screen::Aspect()),
                          .nearClip = camera->nearClip,
                          .farClip = camera->farClip};
    }
    // Virtual cameras without a real one: show the best of them directly.
    if (VirtualCamera* best = VirtualCamera::Best()) {
        const CameraPose pose = best->UpdatePose();
        return CameraView{
            .position = pose.position, .rotation = pose.rotation, .fieldOfView = pose.fieldOfView};
    }
    return std::nullopt;
}

}  // namespace Engine::Render

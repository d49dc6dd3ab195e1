#pragma once
// A camera: the view the renderer draws. Its pose is its transform's world
// pose; a CameraBrain on the same object moves it to the best virtual camera.
//
// For the renderer: ViewMatrix() * world point gives OpenGL eye space, and
// ProjectionMatrix() (the screen's aspect) gives clip space.

#include "engine/core/component.hpp"
#include "engine/math/mat4.hpp"
#include "engine/math/vec.hpp"

namespace Engine {

class Camera final : public Component {
public:
    Camera();

    // Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    // The narrowest screen (width / height) the view is framed for: on a
    // narrower one the vertical field widens so that the horizontal field
    // stays what it is at this aspect, and what the view was framed to show
    // across still fits. 0: the vertical field is kept on every screen.
    float fitAspect = 0.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Lower draws first when several cameras are enabled.
    int depth = 0;

    // The vertical field of view used on a screen of `aspect`.
    float FieldOfViewFor(float aspect) const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;

    // The enabled camera tagged "MainCamera", else the first enabled one,
    // else null.
    static Camera* Main();
    // Every enabled camera, by depth.
    static std::vector<Camera*> All();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine

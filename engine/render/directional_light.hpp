#pragma once
// The sun of a scene: light along its object's forward direction, plus the
// ambient light from the sky above and the ground below. Without one the
// renderer uses a soft default light from above and behind the camera.

#include "engine/core/component.hpp"
#include "engine/math/vec.hpp"

namespace Engine {

class DirectionalLight : public Component {
public:
    DirectionalLight();

    Color4 color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 0.7f;
    Color4 skyAmbient{0.50f, 0.56f, 0.68f, 1.0f};
    Color4 groundAmbient{0.36f, 0.33f, 0.36f, 1.0f};
    // Darkness of the shadows under objects, 0 none to 1 black.
    float shadowStrength = 0.5f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine

#pragma once
// The backdrop of a scene: a sky gradient from the zenith to the horizon, and
// fog that fades distant surfaces into the horizon colour. Without one the
// renderer uses a bright default sky.

#include "engine/core/component.hpp"
#include "engine/math/vec.hpp"

namespace Engine {

class RenderEnvironment : public Component {
public:
    RenderEnvironment();

    Color4 skyTop{0.33f, 0.62f, 0.95f, 1.0f};
    Color4 skyHorizon{0.80f, 0.91f, 1.0f, 1.0f};
    // Fog starts at fogStart metres from the camera and is full at fogEnd.
    float fogStart = 18.0f;
    float fogEnd = 70.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine

#pragma once
// Where the picture is taken from: a perspective camera's pose and lens.

#include <optional>

#include "engine/math/quat.hpp"
#include "engine/math/vec.hpp"

namespace Engine {

struct CameraView {
    Vec3 position{0.0f, 6.0f, -9.0f};
    Quat rotation = Quat::LookRotation(Vec3{0.0f, -6.0f, 9.0f});
    // Vertical field of view in degrees.
    float fieldOfView = 50.0f;
    float nearClip = 0.1f;
    float farClip = 200.0f;

    constexpr bool operator==(const CameraView&) const = default;
};

// Where a world point appears on a screen of `screenSize` pixels (origin
// top-left); empty when the point is behind the camera.
std::optional<Vec2> WorldToScreen(const CameraView& view, Vec3 world, Vec2 screenSize);

}  // namespace Engine

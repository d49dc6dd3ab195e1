/*
 * Projects a world point through a perspective camera into pixel coordinates, flipping y so that
 * it grows downwards.
 */
#include "engine/render/camera_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.hpp"

namespace Engine {

std::optional<Vec2> WorldToScreen(const CameraView& view, Vec3 world, Vec2 screenSize) {
    const Vec3 local = view.rotation.Inverse() * (world - view.position);
    // Points closer than 0.0001 along the view axis are refused too, since the divisions by
    // local.z below would blow up.
    if (local.z <= 1e-4f) {
        return std::nullopt;
    }
    const float tanHalf =
        std::tan(std::clamp(view.fieldOfView, 1.0f, 170.0f) * Mathf::Deg2Rad * 0.5f);
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    const float ndcX = local.x / (local.z * tanHalf * aspect);
    const float ndcY = local.y / (local.z * tanHalf);
    return Vec2{(ndcX * 0.5f + 0.5f) * screenSize.x, (0.5f - ndcY * 0.5f) * screenSize.y};
}

}  // namespace Engine

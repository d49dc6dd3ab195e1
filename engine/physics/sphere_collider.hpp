#pragma once
// A sphere collider: `radius` in local units, scaled by the largest axis of
// the object's scale, centred on `center`.

#include "engine/physics/collider.hpp"

namespace Engine {

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

    void ShapeAt(const detail::WorldPose& pose, detail::WorldShape& out) const override;
};

}  // namespace Engine

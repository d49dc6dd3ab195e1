#pragma once
// An oriented box collider: `size` in local units, scaled by the object's
// scale, centred on `center`, rotated with the object.

#include "engine/physics/collider.hpp"

namespace Engine {

class BoxCollider final : public Collider {
public:
    Vec3 size = Vec3::One();

    void ShapeAt(const detail::WorldPose& pose, detail::WorldShape& out) const override;
};

}  // namespace Engine

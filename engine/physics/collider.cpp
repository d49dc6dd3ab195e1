/*
 * Collider components register with the physics world while enabled and turn their local fields
 * into world-space shapes. ComputeWorldShape passes the transform's current pose to the virtual
 * ShapeAt, which the mass computation also calls directly with poses it already has. Both shapes
 * place their centre alike and differ in how scale affects their extents.
 */
#include "engine/physics/collider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/detail/mat3.hpp"
#include "engine/physics/detail/world_pose.hpp"
#include "engine/physics/detail/world_shape.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/runtime/runtime.hpp"

namespace Engine {

Collider::Collider() {
    _wantsUpdate = false;
}

// The nearest active body wins; a disabled one is passed over, so the collider may attach to a
// body higher up.
Rigidbody* Collider::AttachedRigidbody() const {
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        if (Rigidbody* body = t->Owner().FindComponent<Rigidbody>(
                [](const Rigidbody& b) { return b.IsActiveAndEnabled(); })) {
            return body;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    Runtime::Current().Service<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    Runtime::Current().Service<PhysicsWorld>().RemoveCollider(*this);
}

void Collider::ComputeWorldShape(detail::WorldShape& out) const {
    ShapeAt(detail::WorldPoseOf(GetTransform()), out);
}

void BoxCollider::ShapeAt(const detail::WorldPose& pose, detail::WorldShape& out) const {
    const Quat rotation = pose.rotation;
    const Vec3 scale = pose.scale;
    const detail::Mat3 r = detail::Mat3::FromQuat(rotation);
    out.kind = detail::WorldShape::Kind::Box;
    // Scaled before rotating, because center is measured along the object's own axes.
    out.offset = rotation * Scale(scale, center);
    out.center = pose.position + out.offset;
    out.axis[0] = r.c0;
    out.axis[1] = r.c1;
    out.axis[2] = r.c2;
    // Mirroring scales must not give negative extents: size 2 at scale -3 gives half 3.
    out.half = {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
                std::fabs(size.z * scale.z) * 0.5f};
    out.radius = 0.0f;
}

void SphereCollider::ShapeAt(const detail::WorldPose& pose, detail::WorldShape& out) const {
    const Vec3 scale = pose.scale;
    // The largest axis scale keeps it a sphere: radius 0.5 at scale (1, -4, 2) becomes 2.
    const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    // The axes in out stay unwritten, so readers must check kind first.
    out.kind = detail::WorldShape::Kind::Sphere;
    out.offset = pose.rotation * Scale(scale, center);
    out.center = pose.position + out.offset;
    out.half = {};
    out.radius = std::fabs(radius) * s;
}

}  // namespace Engine

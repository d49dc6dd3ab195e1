#pragma once
// Base of the collider components. A collider is solid (bodies bounce off
// it) or a trigger (it only reports contacts). A collider without a
// Rigidbody on its object or an ancestor is static; one under a body moves
// with that body. The fields are read at every physics step, so changing
// them (trigger to solid, a new size) takes effect at the next step.
//
// Trigger contacts are reported to every component of both objects (and of
// the objects carrying their bodies) through OnTriggerBegin, OnTriggerContinue
// (once per physics step, to the components that override it) and
// OnTriggerEnd, for pairs in which one collider is a trigger and at least one
// side has a body.

#include "engine/core/component.hpp"
#include "engine/math/vec.hpp"

namespace Engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct WorldPose;
struct WorldShape;
}  // namespace detail

class Collider : public Component {
public:
    Collider();

    // Offset of the shape from the object's origin, in local units.
    Vec3 center{};
    bool isTrigger = false;
    // Contact material: friction coefficient and bounciness (0 to 1). Two
    // colliders combine the average friction and the larger bounciness.
    float friction = 0.5f;
    float bounciness = 0.0f;

    // The body this collider moves with, found on this object or an
    // ancestor; null for static colliders.
    Rigidbody* AttachedRigidbody() const;

    // The shape in world space, from the current transforms.
    void ComputeWorldShape(detail::WorldShape& out) const;
    // The shape in world space for the world pose of this object's transform.
    virtual void ShapeAt(const detail::WorldPose& pose, detail::WorldShape& out) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    int _slot = -1;  // index in the physics world, -1 while not registered
};

}  // namespace Engine

// Authored names and fields of the physics components, for scene files:
//   {"$type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0], "isTrigger": true}
//   {"$type": "SphereCollider", "radius": 0.5}
//   {"$type": "Rigidbody", "mass": 1, "isKinematic": true, "useGravity": true}

#include "engine/data/type_registry.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/force_mode.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"

namespace Engine {

// Each string is paired with its enumerator by name, not by position, since the enumerator values
// are not consecutive (0, 5, 1, 2).
ENGINE_REGISTER_ENUM(ForceMode, {"Force", ForceMode::Force},
                     {"Acceleration", ForceMode::Acceleration}, {"Impulse", ForceMode::Impulse},
                     {"VelocityChange", ForceMode::VelocityChange});

// The strings are the keys in scene files and stand apart from the member names: a member can be
// renamed without touching the files, but a changed string no longer matches them.
ENGINE_REGISTER_COMPONENT(BoxCollider, field("center", &BoxCollider::center),
                          field("size", &BoxCollider::size),
                          field("isTrigger", &BoxCollider::isTrigger),
                          field("friction", &BoxCollider::friction),
                          field("bounciness", &BoxCollider::bounciness));

// Has a radius where the box has a size; the other four keys match, so both kinds are authored
// alike.
ENGINE_REGISTER_COMPONENT(SphereCollider, field("center", &SphereCollider::center),
                          field("radius", &SphereCollider::radius),
                          field("isTrigger", &SphereCollider::isTrigger),
                          field("friction", &SphereCollider::friction),
                          field("bounciness", &SphereCollider::bounciness));

// Lists authored settings only; running state such as velocity and sleep is left out.
ENGINE_REGISTER_COMPONENT(Rigidbody, field("mass", &Rigidbody::mass),
                          field("useGravity", &Rigidbody::useGravity),
                          field("isKinematic", &Rigidbody::isKinematic),
                          field("drag", &Rigidbody::drag),
                          field("angularDrag", &Rigidbody::angularDrag));

}  // namespace Engine

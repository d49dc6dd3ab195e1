#pragma once
// A physics body. Dynamic bodies are moved by the physics world (gravity,
// forces, contacts) and write their pose to the transform at every step.
// Kinematic bodies are moved by setting the transform; they push dynamic
// bodies but nothing pushes them. The colliders of this object and of its
// descendants (down to the next body) make up the body's shape.
//
// Setting the transform of a dynamic body teleports it; switching
// `isKinematic` takes effect at the next step. A dynamic body under a
// moving parent is carried by it, and Velocity() is its own motion on top.
// A dynamic body that stays almost still, without gathering speed, for a
// quarter of a second falls asleep (a stack as one, once all of it is still)
// until something moving touches it, a force or velocity is applied, its
// transform is set, its gravity changes, or what it rests on moves or goes
// away.

#include "engine/core/component.hpp"
#include "engine/math/vec.hpp"
#include "engine/physics/force_mode.hpp"

namespace Engine {

class PhysicsWorld;

class Rigidbody final : public Component {
public:
    Rigidbody();

    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    // Velocity damping per second (linear and angular).
    float drag = 0.0f;
    float angularDrag = 0.05f;

    Vec3 Velocity() const { return _velocity; }
    void SetVelocity(Vec3 velocity);
    // Radians per second around each world axis.
    Vec3 AngularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(Vec3 velocity);

    // The default mode is the continuous force, applied over the next step.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const { return _sleeping; }
    void WakeUp();
    void Sleep();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    Vec3 _velocity{};
    Vec3 _angularVelocity{};
    Vec3 _force{};  // accumulated for the next step, N
    Vec3 _torque{};
    Vec3 _acceleration{};  // mass-independent part, m/s^2
    Vec3 _angularAcceleration{};
    Vec3 _angularImpulse{};
    bool _sleeping = false;
    int _slot = -1;  // index in the physics world
};

}  // namespace Engine

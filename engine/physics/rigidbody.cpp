/*
 * Holds what callers apply to a body until the physics world steps it. Velocity changes and linear
 * impulses alter the stored velocity at once, while continuous forces, accelerations and angular
 * impulses add up in members that PhysicsWorld reaches as a friend. Each of the setters and Add
 * calls also clears the sleep flag.
 */
#include "engine/physics/rigidbody.hpp"

#include "engine/physics/physics_world.hpp"
#include "engine/runtime/runtime.hpp"

namespace Engine {

Rigidbody::Rigidbody() {
    _wantsUpdate = false;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    _velocity = velocity;
    WakeUp();
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    _angularVelocity = velocity;
    WakeUp();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    // A mass of zero or less gives 0, so an impulse then changes nothing. With mass 2, an impulse
    // of 10 adds 5 to the velocity.
    const float invMass = mass > 0.0f ? 1.0f / mass : 0.0f;
    switch (mode) {
        case ForceMode::Force:
            _force += force;
            break;
        case ForceMode::Acceleration:
            _acceleration += force;
            break;
        case ForceMode::Impulse:
            _velocity += force * invMass;
            break;
        case ForceMode::VelocityChange:
            _velocity += force;
            break;
    }
    WakeUp();
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            _torque += torque;
            break;
        case ForceMode::Acceleration:
            _angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            // The inertia is known to the world only: it converts at the step.
            _angularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            _angularVelocity += torque;
            break;
    }
    WakeUp();
}

void Rigidbody::WakeUp() {
    _sleeping = false;
}

void Rigidbody::Sleep() {
    _sleeping = true;
    // Cleared so that waking the body later does not resume its old motion.
    _velocity = {};
    _angularVelocity = {};
}

void Rigidbody::OnEnable() {
    Runtime::Current().Service<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    Runtime::Current().Service<PhysicsWorld>().RemoveBody(*this);
}

}  // namespace Engine

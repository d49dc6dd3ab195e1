#pragma once
// The physics world of a runtime (Runtime::Service<PhysicsWorld>()): every
// enabled collider and body, stepped in the frame's physics phase at the
// runtime's fixed step (Time::FixedDelta), however long the frame was.
//
// One step: read the poses of bodies whose transforms were set, apply
// gravity and forces, find touching pairs (a sparse grid caches the static
// colliders; moving ones are swept against it and against each other),
// resolve contacts with impulses (friction, bounciness, a few iterations),
// move the dynamic bodies and write their transforms, let still bodies
// sleep, then report trigger contacts.

#include <cstdint>
#include <memory>

#include "engine/math/vec.hpp"

namespace Engine {

class Collider;
class Rigidbody;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity{0.0f, -9.81f, 0.0f};
    int solverIterations = 8;
    // A long frame runs at most this many steps; the rest of its time is
    // dropped rather than slowing every later frame down.
    int maxStepsPerFrame = 5;

    // Runs the steps of `step` seconds that `seconds` of frame time make due.
    void Advance(float seconds, float step);
    // One step of `dt` seconds.
    void Step(float dt);

    std::int64_t StepCount() const;
    int ColliderCount() const;
    int BodyCount() const;
    // Trigger contacts currently begun.
    int TriggerContactCount() const;

    // Called by the components as they are enabled and disabled. Removing a
    // collider ends its trigger contacts at once, with end calls.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine

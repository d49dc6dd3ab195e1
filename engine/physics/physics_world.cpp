/*
 * Turns frame time into fixed physics steps and sets the order of work inside a step. The phase
 * function registered at the end passes each frame's time to Advance, which banks it in an
 * accumulator and runs the steps that are due. Within a step, poses are synced before forces, and
 * contacts are found and solved before positions move.
 */
#include "engine/physics/physics_world.hpp"

#include <algorithm>

#include "engine/physics/detail/world_impl.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/runtime/service_system.hpp"
#include "engine/runtime/time.hpp"

namespace Engine {

void PhysicsWorld::Impl::Step(float dt) {
    // A call made while a step is running returns here, so the lists being worked on are not
    // re-entered.
    if (stepping || dt <= 0.0f) {
        return;
    }
    stepping = true;
    ++stepCount;
    poses.Clear();
    SyncBodies(dt);
    SyncColliders();
    IntegrateForces(dt);
    constraints.clear();
    Broadphase(dt);
    Solve();
    IntegratePositions(dt);
    stepping = false;
    // stepping is already false here, so a Step call made during the reports is not turned away.
    ReportTriggers();
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>(*this)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Advance(float seconds, float step) {
    if (step <= 0.0f) {
        return;
    }
    _impl->accumulator += seconds;
    int steps = 0;
    // The small tolerance runs a step that rounding left just short. With a step of 0.02, 0.05
    // seconds give two steps and leave about 0.01 for the next frame.
    while (_impl->accumulator + 1e-6 >= step && steps < maxStepsPerFrame) {
        _impl->accumulator -= step;
        Step(step);
        ++steps;
    }
    // With the default limit of 5 and a step of 0.02, a 0.2 second frame leaves about 0.1, which
    // is dropped; a remainder of one step or less is kept.
    if (steps == maxStepsPerFrame && _impl->accumulator > step) {
        _impl->accumulator = 0.0;
    }
}

void PhysicsWorld::Step(float dt) {
    _impl->Step(dt);
}
std::int64_t PhysicsWorld::StepCount() const {
    return _impl->stepCount;
}
int PhysicsWorld::ColliderCount() const {
    return _impl->colliderCount;
}
int PhysicsWorld::BodyCount() const {
    return _impl->bodyCount;
}

int PhysicsWorld::TriggerContactCount() const {
    return static_cast<int>(std::count_if(_impl->triggers.begin(), _impl->triggers.end(),
                                          [](const Impl::TriggerContact& t) { return t.begun; }));
}

void PhysicsWorld::AddCollider(Collider& collider) {
    _impl->AddCollider(collider);
}
void PhysicsWorld::RemoveCollider(Collider& collider) {
    _impl->RemoveCollider(collider);
}
void PhysicsWorld::AddBody(Rigidbody& body) {
    _impl->AddBody(body);
}
void PhysicsWorld::RemoveBody(Rigidbody& body) {
    _impl->RemoveBody(body);
}

namespace {
// The frame's physics phase: the frame's time at the runtime's fixed step.
void PhysicsPhase(PhysicsWorld& world) {
    world.Advance(Time::Delta(), Time::FixedDelta());
}
const bool physicsRegistered =
    RegisterServiceSystem<&PhysicsPhase>(FramePhase::Physics, 0, "physics");
}  // namespace

}  // namespace Engine

// Motion: masses and inertias from the colliders, forces and gravity, new
// poses written to the transforms, and sleep for bodies that stay still.

#include "engine/physics/detail/world_impl.hpp"

#include <algorithm>

namespace Engine {

using detail::Grow;
using detail::IsMovingFast;
using detail::PairKey;
using namespace detail::tuning;

namespace {

Quat Integrate(Quat q, Vec3 w, float dt) {
    const Quat spin{w.x, w.y, w.z, 0.0f};
    const Quat d = spin * q;
    const float h = 0.5f * dt;
    return Quat{q.x + d.x * h, q.y + d.y * h, q.z + d.z * h, q.w + d.w * h}.Normalized();
}

}  // namespace

void PhysicsWorld::Impl::UpdateMass(BodyEntry& b, int slot) {
    b.massDirty = false;
    Rigidbody& rb = *b.body;
    if (!b.dynamic) {
        b.invMass = 0.0f;
        b.invInertiaLocal = {};
        b.localCom = {};
        return;
    }
    const float mass = rb.mass > 1e-6f ? rb.mass : 1e-6f;
    b.invMass = 1.0f / mass;
    // Volume-weighted centre and box inertia of the union of the
    // colliders, in the body's frame.
    const Quat inv = b.rotation.Inverse();
    Vec3 com{};
    float volume = 0.0f;
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const ColliderEntry& e : colliders) {
        if (e.collider == nullptr || e.body != slot || e.fields.isTrigger) {
            continue;
        }
        WorldShape s;
        e.collider->ShapeAt(poses.Of(e.collider->GetTransform()), s);
        const Vec3 local = inv * (s.center - b.origin);
        Vec3 half;
        float vol;
        if (s.kind == WorldShape::Kind::Sphere) {
            half = {s.radius, s.radius, s.radius};
            vol = 4.18879f * s.radius * s.radius * s.radius;
        } else {
            // The box's extents in the body frame.
            auto extent = [&](Vec3 axis) {
                const Vec3 l = inv * axis;
                return Vec3{std::fabs(l.x), std::fabs(l.y), std::fabs(l.z)};
            };
            half = extent(s.axis[0]) * s.half.x + extent(s.axis[1]) * s.half.y +
                   extent(s.axis[2]) * s.half.z;
            vol = 8.0f * s.half.x * s.half.y * s.half.z;
        }
        vol = std::max(vol, 1e-6f);
        com += local * vol;
        volume += vol;
        lo = {std::min(lo.x, local.x - half.x), std::min(lo.y, local.y - half.y),
              std::min(lo.z, local.z - half.z)};
        hi = {std::max(hi.x, local.x + half.x), std::max(hi.y, local.y + half.y),
              std::max(hi.z, local.z + half.z)};
    }
    if (volume <= 0.0f) {
        // No solid shape: a unit sphere's inertia keeps it well-behaved.
        b.localCom = {};
        const float i = 0.4f * mass * 0.25f;
        b.invInertiaLocal = {1.0f / i, 1.0f / i, 1.0f / i};
        return;
    }
    b.localCom = com / volume;
    const Vec3 e = hi - lo;
    const float k = mass / 12.0f;
    const Vec3 inertia{k * (e.y * e.y + e.z * e.z), k * (e.x * e.x + e.z * e.z),
                       k * (e.x * e.x + e.y * e.y)};
    auto invOf = [](float v) { return v > 1e-9f ? 1.0f / v : 0.0f; };
    b.invInertiaLocal = {invOf(inertia.x), invOf(inertia.y), invOf(inertia.z)};
}

void PhysicsWorld::Impl::IntegrateForces(float dt) {
    for (std::size_t slot = 0; slot < bodies.size(); ++slot) {
        BodyEntry& b = bodies[slot];
        if (b.body == nullptr) {
            continue;
        }
        Rigidbody& rb = *b.body;
        if (b.massDirty) {
            UpdateMass(b, static_cast<int>(slot));
        }
        // Restitution reads the velocity of the impact, which this step's
        // gravity and forces have not yet changed.
        b.v0 = b.v;
        b.w0 = b.w;
        if (b.Awake()) {
            b.invInertia = Mat3::Rotated(Mat3::FromQuat(b.rotation), b.invInertiaLocal);
            Vec3 accel = rb._force * b.invMass + rb._acceleration;
            if (rb.useGravity) {
                accel += world.gravity;
            }
            b.v += accel * dt;
            b.w += (b.invInertia * rb._torque + rb._angularAcceleration) * dt +
                   b.invInertia * rb._angularImpulse;
            b.v *= 1.0f / (1.0f + std::max(rb.drag, 0.0f) * dt);
            b.w *= 1.0f / (1.0f + std::max(rb.angularDrag, 0.0f) * dt);
        } else {
            b.invInertia = Mat3::Diagonal({});
        }
        rb._force = rb._torque = rb._acceleration = rb._angularAcceleration =
            rb._angularImpulse = {};
    }
}

void PhysicsWorld::Impl::WakeBody(BodyEntry& b) {
    if (b.dynamic && b.body->_sleeping) {
        b.body->_sleeping = false;
        b.sleepTimer = 0.0f;
        b.asleep = false;
        b.v = b.v0 = b.body->_velocity;
        b.w = b.w0 = b.body->_angularVelocity;
        b.invInertia = Mat3::Rotated(Mat3::FromQuat(b.rotation), b.invInertiaLocal);
    }
}

void PhysicsWorld::Impl::IntegratePositions(float dt) {
    bool anyStill = false;
    for (BodyEntry& b : bodies) {
        b.stillEnough = false;
        if (b.body == nullptr || !b.dynamic) {
            continue;
        }
        Rigidbody& rb = *b.body;
        if (rb._sleeping) {
            continue;
        }
        if (!std::isfinite(b.v.x + b.v.y + b.v.z + b.w.x + b.w.y + b.w.z)) {
            b.v = b.w = {};  // never let a bad value spread into the scene
        }
        const Vec3 com = b.Com() + (b.v + b.pv) * dt;
        b.rotation = Integrate(b.rotation, b.w + b.pw, dt);
        b.pv = b.pw = {};
        b.origin = com - b.rotation * b.localCom;
        rb._velocity = b.v;
        rb._angularVelocity = b.w;
        b.transform->SetPositionAndRotation(b.origin, b.rotation);
        b.writtenStamp = WorldChangeStampOf(b.transform);
        b.ownStamp = b.transform->ChangeStamp();
        // Sleep after staying slow for a while without gathering speed: a
        // body that is slow but accelerating (a slide starting on a slope
        // just steeper than its friction allows) keeps moving.
        if (IsMovingFast(b.v, b.w)) {
            b.sleepTimer = 0.0f;
            continue;
        }
        if (b.sleepTimer == 0.0f) {
            b.sleepV = b.v;
            b.sleepW = b.w;
        }
        if ((b.sleepTimer += dt) < kSleepTime) {
            continue;
        }
        if (b.v.Length() - b.sleepV.Length() > kSleepLinearChange ||
            b.w.Length() - b.sleepW.Length() > kSleepAngularChange) {
            b.sleepTimer = 0.0f;  // still gathering speed: watch it afresh
            continue;
        }
        b.stillEnough = true;
        anyStill = true;
    }
    if (anyStill) {
        SleepStillIslands();
    }
}

int PhysicsWorld::Impl::IslandOf(int slot) {
    while (islands[static_cast<std::size_t>(slot)] != slot) {
        int& parent = islands[static_cast<std::size_t>(slot)];
        parent = islands[static_cast<std::size_t>(parent)];  // halve the path
        slot = parent;
    }
    return slot;
}

void PhysicsWorld::Impl::SleepStillIslands() {
    // Awake bodies resting on each other make an island, joined by this
    // step's contacts within 45 degrees of gravity (the carrier and sleeping
    // bodies, which move none, join none). Side by side they stay apart: a
    // toy rolling against a still one does not keep it awake.
    islands.resize(bodies.size());
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        islands[i] = static_cast<int>(i);
    }
    const float g = world.gravity.Length();
    const Vec3 down = g > 0.0f ? world.gravity / g : Vec3{};
    for (const Constraint& c : previous) {
        if (c.a >= 0 && c.b >= 0 && std::fabs(Dot(c.normal, down)) > kSupportCosine &&
            bodies[static_cast<std::size_t>(c.a)].Awake() &&
            bodies[static_cast<std::size_t>(c.b)].Awake()) {
            islands[static_cast<std::size_t>(IslandOf(c.a))] = IslandOf(c.b);
        }
    }
    // An island sleeps once every body in it has been still long enough.
    islandStill.assign(bodies.size(), 1);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (bodies[i].Awake() && !bodies[i].stillEnough) {
            islandStill[static_cast<std::size_t>(IslandOf(static_cast<int>(i)))] = 0;
        }
    }
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        BodyEntry& b = bodies[i];
        if (!b.stillEnough ||
            islandStill[static_cast<std::size_t>(IslandOf(static_cast<int>(i)))] == 0) {
            continue;
        }
        b.body->Sleep();
        b.asleep = true;
        b.sleptWithGravity = b.body->useGravity;
        b.sleptGravity = world.gravity;
    }
}
}  // namespace Engine

// bench-links: engine_physics
// One physics step of a level-like scene: a long walled track with static
// obstacles and trigger pick-ups, kinematic movers sweeping through them and
// dynamic bodies tumbling among them. The walls keep the dynamic bodies on
// the track, and one that still falls off is put back at its start, so every
// step measures the live scene (the on_track counter shows it). The same
// scene at ten times the static colliders (same density, same movers) shows
// that the cost follows the moving bodies and their neighbours.
//
// Peers over the same geometry: Bullet (when installed) with its default
// broadphase, dispatcher and solver, stepping once per step like ours; and
// the all-pairs bounds test that a broadphase avoids.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/support/checked_run.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/math/quat.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/detail/world_shape.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"

#if CLAW_HAVE_BULLET
#include <btBulletDynamicsCommon.h>
#endif

namespace {

using namespace Engine;

constexpr float StepSeconds = 0.02f;
constexpr int MoverCount = 10;
constexpr int ToyCount = 10;
// Below this height a toy has left the track.
constexpr float FallenHeight = -2.0f;

// One collider of the scene, as both engines build it.
struct Piece {
    enum class Shape { Box, Sphere };
    enum class Motion { Static, Kinematic, Dynamic };
    Shape shape = Shape::Box;
    Motion motion = Motion::Static;
    Vec3 position;
    Quat rotation;
    Vec3 size{1, 1, 1};   // boxes
    float radius = 0.5f;  // spheres
    bool trigger = false;
};

// The scene: `colliderCount` colliders in all, 20 of them on moving bodies
// (the kinematic movers first, then the dynamic toys); the rest static, one
// per 2.5 units of track.
struct Layout {
    std::vector<Piece> pieces;
    std::vector<std::size_t> movers;
    std::vector<std::size_t> toys;
    float length = 0.0f;

    explicit Layout(int colliderCount) {
        const int statics = colliderCount - MoverCount - ToyCount;
        length = static_cast<float>(statics) * 2.5f;
        int made = 0;
        auto add = [&](Piece piece) {
            pieces.push_back(piece);
            ++made;
        };
        // Floor segments of 25 units, each with a wall on both sides; a wall
        // closes each end.
        for (float z = 0.0f; z < length && made + 3 <= statics; z += 25.0f) {
            add({.position = {0, -0.5f, z + 12.5f}, .size = {12, 1, 25}});
            add({.position = {-6.25f, 1.5f, z + 12.5f}, .size = {0.5f, 4, 25}});
            add({.position = {6.25f, 1.5f, z + 12.5f}, .size = {0.5f, 4, 25}});
        }
        add({.position = {0, 1.5f, -0.25f}, .size = {13, 4, 0.5f}});
        add({.position = {0, 1.5f, length + 0.25f}, .size = {13, 4, 0.5f}});
        for (int i = 0; made < statics; ++i) {
            const float z =
                static_cast<float>(i) * (length / static_cast<float>(statics - made + i));
            switch (i % 4) {
                case 0:  // wall pieces standing in the track
                    add({.position = {(i % 8 == 0) ? -5.0f : 5.0f, 1.0f, z}, .size = {0.5f, 2, 5}});
                    break;
                case 1:  // pick-up trigger
                    add({.position = {std::sin(z) * 4.0f, 0.5f, z}, .trigger = true});
                    break;
                case 2:  // solid block, rotated
                    add({.position = {std::cos(z) * 4.0f, 0.4f, z},
                         .rotation = Quat::Euler({0, z * 10.0f, 0}),
                         .size = {0.8f, 0.8f, 0.8f}});
                    break;
                default:  // round bumper
                    add({.shape = Piece::Shape::Sphere,
                         .position = {std::sin(z * 0.7f) * 3.0f, 0.3f, z},
                         .radius = 0.4f});
                    break;
            }
        }
        // Kinematic movers with triggers (the gripper and its kind).
        for (int i = 0; i < MoverCount; ++i) {
            movers.push_back(pieces.size());
            pieces.push_back({.shape = Piece::Shape::Sphere,
                              .motion = Piece::Motion::Kinematic,
                              .position = MoverPosition(i, 0),
                              .radius = 0.6f,
                              .trigger = true});
        }
        // Dynamic bodies among the obstacles, kept awake by pushes.
        for (int i = 0; i < ToyCount; ++i) {
            toys.push_back(pieces.size());
            Piece toy{.motion = Piece::Motion::Dynamic,
                      .position = {-3.0f + 0.7f * static_cast<float>(i), 1.0f,
                                   20.0f + 1.3f * static_cast<float>(i)}};
            if (i % 2 == 0) {
                toy.size = {0.6f, 0.6f, 0.6f};
            } else {
                toy.shape = Piece::Shape::Sphere;
                toy.radius = 0.35f;
            }
            pieces.push_back(toy);
        }
    }

    Vec3 MoverPosition(int mover, int tick) const {
        const float t = static_cast<float>(tick) * StepSeconds;
        const float z =
            5.0f + std::fmod(t * 6.0f + static_cast<float>(mover) * 7.0f, length - 10.0f);
        return {-4.5f + static_cast<float>(mover), 0.8f, z};
    }
    // The velocity change given to each toy every 25 steps.
    static bool PushesAt(int tick) { return tick % 25 == 0; }
    static Vec3 Push(int toy, int tick) {
        const float a = static_cast<float>(tick + toy * 13);
        return {std::sin(a) * 2.0f, 3.0f, std::cos(a) * 2.0f};
    }
};

// The scene in our engine.
struct Level {
    std::unique_ptr<Log::ScopedCapture> quiet = std::make_unique<Log::ScopedCapture>();
    std::unique_ptr<Runtime> runtime;
    Layout layout;
    std::vector<Transform*> movers;
    std::vector<Rigidbody*> toys;
    std::vector<Collider*> colliders;
    PhysicsWorld* world = nullptr;
    int tick = 0;
    int resets = 0;

    explicit Level(int colliderCount) : layout(colliderCount) {
        RuntimeOptions options;
        options.fixedStep = StepSeconds;
        options.seed = 7;
        runtime = std::make_unique<Runtime>(options);
        world = &runtime->Service<PhysicsWorld>();
        for (const Piece& piece : layout.pieces) {
            SceneObject& o = CreateObject("piece");
            o.GetTransform().SetPositionAndRotation(piece.position, piece.rotation);
            if (piece.motion != Piece::Motion::Static) {
                auto& body = o.AddComponent<Rigidbody>();
                body.isKinematic = piece.motion == Piece::Motion::Kinematic;
                if (!body.isKinematic) {
                    toys.push_back(&body);
                } else {
                    movers.push_back(&o.GetTransform());
                }
            }
            Collider* collider = nullptr;
            if (piece.shape == Piece::Shape::Box) {
                auto& box = o.AddComponent<BoxCollider>();
                box.size = piece.size;
                collider = &box;
            } else {
                auto& sphere = o.AddComponent<SphereCollider>();
                sphere.radius = piece.radius;
                collider = &sphere;
            }
            collider->isTrigger = piece.trigger;
            colliders.push_back(collider);
        }
        for (int i = 0; i < 50; ++i) {  // let everything settle in
            Step();
        }
    }

    // Moves the movers, pushes the toys now and then and puts fallen ones
    // back; no physics.
    void Drive() {
        ++tick;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            movers[i]->SetPosition(layout.MoverPosition(static_cast<int>(i), tick));
        }
        for (std::size_t i = 0; i < toys.size(); ++i) {
            Rigidbody& toy = *toys[i];
            if (toy.GetTransform().Position().y < FallenHeight) {
                const Piece& start = layout.pieces[layout.toys[i]];
                toy.GetTransform().SetPositionAndRotation(start.position, start.rotation);
                toy.SetVelocity({});
                toy.SetAngularVelocity({});
                ++resets;
            } else if (Layout::PushesAt(tick)) {
                toy.AddForce(Layout::Push(static_cast<int>(i), tick), ForceMode::VelocityChange);
            }
        }
    }

    void Step() {
        Drive();
        world->Step(StepSeconds);
    }

    int OnTrack() const {
        int count = 0;
        for (Rigidbody* toy : toys) {
            count += toy->GetTransform().Position().y >= FallenHeight ? 1 : 0;
        }
        return count;
    }
};

// The work a run must have done: every step taken, toys still on the track.
void Report(benchmark::State& state, std::size_t colliders, int onTrack, int resets,
            std::int64_t steps) {
    if (steps != state.iterations() || onTrack == 0) {
        state.SkipWithError("a step was not taken, or no toy is left on the track");
    }
    state.counters["colliders"] = static_cast<double>(colliders);
    state.counters["on_track"] = onTrack;
    state.counters["resets"] = resets;
}

void PhysicsStep(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    const std::int64_t before = level.world->StepCount();
    for (auto _ : state) {
        level.Step();
    }
    int sleeping = 0;
    for (Rigidbody* b : level.toys) {
        sleeping += b->IsSleeping() ? 1 : 0;
    }
    Report(state, level.colliders.size(), level.OnTrack(), level.resets,
           level.world->StepCount() - before);
    state.counters["sleeping"] = sleeping;
}
BENCHMARK(PhysicsStep)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the same scene, one physics step per frame.
void HeadlessFrame(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    const std::int64_t before = level.world->StepCount();
    for (auto _ : state) {
        level.Drive();
        level.runtime->Tick();
    }
    Report(state, level.colliders.size(), level.OnTrack(), level.resets,
           level.world->StepCount() - before);
}
BENCHMARK(HeadlessFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

#if CLAW_HAVE_BULLET
// The scene in Bullet: static colliders as collision objects, movers as
// kinematic bodies, toys as dynamic bodies of mass 1; triggers take part in
// collision detection without contact response, as ours do.
struct BulletLevel {
    Layout layout;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motionStates;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> movers;
    std::vector<btRigidBody*> toys;
    int tick = 0;
    int resets = 0;

    static btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
    static btTransform Pose(const Piece& piece) {
        const Quat& q = piece.rotation;
        return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(piece.position));
    }

    explicit BulletLevel(int colliderCount) : layout(colliderCount) {
        world.setGravity({0.0f, -9.81f, 0.0f});
        for (const Piece& piece : layout.pieces) {
            if (piece.shape == Piece::Shape::Box) {
                shapes.push_back(std::make_unique<btBoxShape>(ToBullet(piece.size * 0.5f)));
            } else {
                shapes.push_back(std::make_unique<btSphereShape>(piece.radius));
            }
            btCollisionShape* shape = shapes.back().get();
            const int noResponse = piece.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
            if (piece.motion == Piece::Motion::Static) {
                auto object = std::make_unique<btCollisionObject>();
                object->setCollisionShape(shape);
                object->setWorldTransform(Pose(piece));
                object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | noResponse);
                world.addCollisionObject(
                    object.get(), btBroadphaseProxy::StaticFilter,
                    btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
                objects.push_back(std::move(object));
                continue;
            }
            const bool kinematic = piece.motion == Piece::Motion::Kinematic;
            const btScalar mass = kinematic ? 0.0f : 1.0f;
            btVector3 inertia(0, 0, 0);
            if (!kinematic) {
                shape->calculateLocalInertia(mass, inertia);
            }
            motionStates.push_back(std::make_unique<btDefaultMotionState>(Pose(piece)));
            auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(
                mass, motionStates.back().get(), shape, inertia));
            if (kinematic) {
                // Kinematic triggers meet the static triggers too, as ours do.
                body->setCollisionFlags(body->getCollisionFlags() |
                                        btCollisionObject::CF_KINEMATIC_OBJECT | noResponse);
                body->setActivationState(DISABLE_DEACTIVATION);
                world.addRigidBody(body.get(), btBroadphaseProxy::KinematicFilter,
                                   btBroadphaseProxy::AllFilter);
                movers.push_back(body.get());
            } else {
                world.addRigidBody(body.get());
                toys.push_back(body.get());
            }
            objects.push_back(std::move(body));
        }
        for (int i = 0; i < 50; ++i) {
            Step();
        }
    }

    ~BulletLevel() {
        for (auto& object : objects) {
            world.removeCollisionObject(object.get());
        }
    }

    void Step() {
        ++tick;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            const Vec3 p = layout.MoverPosition(static_cast<int>(i), tick);
            btTransform pose(btQuaternion::getIdentity(), ToBullet(p));
            movers[i]->getMotionState()->setWorldTransform(pose);
        }
        for (std::size_t i = 0; i < toys.size(); ++i) {
            btRigidBody& toy = *toys[i];
            if (toy.getWorldTransform().getOrigin().y() < FallenHeight) {
                const btTransform start = Pose(layout.pieces[layout.toys[i]]);
                toy.setWorldTransform(start);
                toy.getMotionState()->setWorldTransform(start);
                toy.setLinearVelocity({0, 0, 0});
                toy.setAngularVelocity({0, 0, 0});
                toy.activate(true);
                ++resets;
            } else if (Layout::PushesAt(tick)) {
                toy.applyCentralImpulse(ToBullet(Layout::Push(static_cast<int>(i), tick)));
                toy.activate(true);
            }
        }
        world.stepSimulation(StepSeconds, 1, StepSeconds);
    }

    int OnTrack() const {
        int count = 0;
        for (const btRigidBody* toy : toys) {
            count += toy->getWorldTransform().getOrigin().y() >= FallenHeight ? 1 : 0;
        }
        return count;
    }
};

void BulletStep(benchmark::State& state) {
    BulletLevel level(static_cast<int>(state.range(0)));
    const int before = level.tick;
    for (auto _ : state) {
        level.Step();
    }
    Report(state, level.layout.pieces.size(), level.OnTrack(), level.resets, level.tick - before);
}
BENCHMARK(BulletStep)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
#endif

// Peer: testing the bounds of every pair of colliders once, the work a
// broadphase saves.
void AllPairsBounds(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    std::vector<detail::Aabb> bounds;
    for (Collider* c : level.colliders) {
        detail::WorldShape shape;
        c->ComputeWorldShape(shape);
        bounds.push_back(shape.Bounds());
    }
    int overlaps = 0;
    for (auto _ : state) {
        overlaps = 0;
        for (std::size_t i = 0; i < bounds.size(); ++i) {
            for (std::size_t j = i + 1; j < bounds.size(); ++j) {
                overlaps += bounds[i].Overlaps(bounds[j]) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(overlaps);
    }
    // The floor and the walls touch: a pass that finds no overlap tested nothing.
    if (overlaps == 0) {
        state.SkipWithError("no overlapping bounds found");
    }
}
BENCHMARK(AllPairsBounds)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

CLAW_BENCHMARK_MAIN()

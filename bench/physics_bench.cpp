// bench-links: engine_physics
// One physics step of a level-like scene: a long track with static walls,
// obstacles and trigger pick-ups, kinematic movers sweeping through them and
// dynamic bodies tumbling among them. The same scene at ten times the static
// colliders (same density, same movers) shows that the cost follows the
// moving bodies and their neighbours. The peer is the all-pairs bounds test
// a broadphase avoids, over the same colliders.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/detail/world_shape.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"

namespace {

using namespace Engine;

struct Level {
    std::unique_ptr<Log::ScopedCapture> quiet = std::make_unique<Log::ScopedCapture>();
    std::unique_ptr<Runtime> runtime;
    std::vector<Transform*> movers;
    std::vector<Rigidbody*> tumblers;
    std::vector<Collider*> colliders;
    float length = 0.0f;
    int tick = 0;

    // `colliders` in all, 20 of them on moving bodies (10 kinematic movers,
    // 10 dynamic bodies); the rest static, one per 2.5 units of track.
    explicit Level(int colliderCount) {
        RuntimeOptions options;
        options.fixedStep = 0.02f;
        options.seed = 7;
        runtime = std::make_unique<Runtime>(options);
        const int statics = colliderCount - 20;
        length = static_cast<float>(statics) * 2.5f;
        auto add = [&](Collider& c) { colliders.push_back(&c); };
        // Track floor in segments of 25 units.
        int made = 0;
        for (float z = 0.0f; z < length && made < statics; z += 25.0f, ++made) {
            SceneObject& floor = CreateObject("floor");
            floor.GetTransform().SetPosition({0, -0.5f, z + 12.5f});
            auto& box = floor.AddComponent<BoxCollider>();
            box.size = {12, 1, 25};
            add(box);
        }
        for (int i = 0; made < statics; ++i, ++made) {
            const float z =
                static_cast<float>(i) * (length / static_cast<float>(statics - made + i));
            SceneObject& o = CreateObject("static");
            const int kind = i % 4;
            if (kind == 0) {  // side walls
                o.GetTransform().SetPosition({(i % 8 == 0) ? -6.0f : 6.0f, 1.0f, z});
                auto& box = o.AddComponent<BoxCollider>();
                box.size = {0.5f, 2, 5};
                add(box);
            } else if (kind == 1) {  // obstacle trigger
                o.GetTransform().SetPosition({std::sin(z) * 4.0f, 0.5f, z});
                auto& box = o.AddComponent<BoxCollider>();
                box.isTrigger = true;
                add(box);
            } else if (kind == 2) {  // solid block, rotated
                o.GetTransform().SetPosition({std::cos(z) * 4.0f, 0.4f, z});
                o.GetTransform().SetEulerAngles({0, z * 10.0f, 0});
                auto& box = o.AddComponent<BoxCollider>();
                box.size = {0.8f, 0.8f, 0.8f};
                add(box);
            } else {  // round bumper
                o.GetTransform().SetPosition({std::sin(z * 0.7f) * 3.0f, 0.3f, z});
                auto& sphere = o.AddComponent<SphereCollider>();
                sphere.radius = 0.4f;
                add(sphere);
            }
        }
        // Kinematic movers with triggers (the gripper and its kind).
        for (int i = 0; i < 10; ++i) {
            SceneObject& o = CreateObject("mover");
            o.GetTransform().SetPosition({-4.0f + static_cast<float>(i), 0.8f, 5.0f});
            o.AddComponent<Rigidbody>().isKinematic = true;
            auto& sphere = o.AddComponent<SphereCollider>();
            sphere.isTrigger = true;
            sphere.radius = 0.6f;
            add(sphere);
            movers.push_back(&o.GetTransform());
        }
        // Dynamic bodies among the obstacles, kept awake by pushes.
        for (int i = 0; i < 10; ++i) {
            SceneObject& o = CreateObject("toy");
            o.GetTransform().SetPosition(
                {-3.0f + 0.7f * static_cast<float>(i), 1.0f, 20.0f + 1.3f * static_cast<float>(i)});
            auto& body = o.AddComponent<Rigidbody>();
            if (i % 2 == 0) {
                auto& box = o.AddComponent<BoxCollider>();
                box.size = {0.6f, 0.6f, 0.6f};
                add(box);
            } else {
                auto& sphere = o.AddComponent<SphereCollider>();
                sphere.radius = 0.35f;
                add(sphere);
            }
            tumblers.push_back(&body);
        }
        // Let everything settle in.
        for (int i = 0; i < 50; ++i) {
            Step();
        }
    }

    void Step() {
        ++tick;
        const float t = static_cast<float>(tick) * 0.02f;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            const float z =
                5.0f + std::fmod(t * 6.0f + static_cast<float>(i) * 7.0f, length - 10.0f);
            movers[i]->SetPosition({-4.5f + static_cast<float>(i), 0.8f, z});
        }
        if (tick % 25 == 0) {
            for (std::size_t i = 0; i < tumblers.size(); ++i) {
                const float a = static_cast<float>(tick + static_cast<int>(i) * 13);
                tumblers[i]->AddForce({std::sin(a) * 2.0f, 3.0f, std::cos(a) * 2.0f},
                                      ForceMode::VelocityChange);
            }
        }
        runtime->Service<PhysicsWorld>().Step(0.02f);
    }
};

void PhysicsStep(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        level.Step();
    }
    int sleeping = 0;
    for (Rigidbody* b : level.tumblers) {
        sleeping += b->IsSleeping() ? 1 : 0;
    }
    state.counters["colliders"] = static_cast<double>(level.colliders.size());
    state.counters["sleeping"] = sleeping;
}
BENCHMARK(PhysicsStep)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the same scene, one physics step per frame.
void HeadlessFrame(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ++level.tick;
        const float t = static_cast<float>(level.tick) * 0.02f;
        for (std::size_t i = 0; i < level.movers.size(); ++i) {
            const float z =
                5.0f + std::fmod(t * 6.0f + static_cast<float>(i) * 7.0f, level.length - 10.0f);
            level.movers[i]->SetPosition({-4.5f + static_cast<float>(i), 0.8f, z});
        }
        level.runtime->Tick();
    }
}
BENCHMARK(HeadlessFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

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
    for (auto _ : state) {
        int overlaps = 0;
        for (std::size_t i = 0; i < bounds.size(); ++i) {
            for (std::size_t j = i + 1; j < bounds.size(); ++j) {
                overlaps += bounds[i].Overlaps(bounds[j]) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(overlaps);
    }
}
BENCHMARK(AllPairsBounds)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

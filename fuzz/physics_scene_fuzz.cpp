// Fuzzes the physics step. The input describes a small scene over a floor:
// up to ten boxes and spheres, each from eight bytes (shape, position on a
// grid of quarter units, so that exactly aligned, touching and overlapping
// shapes are common, size, quarter turns or a free angle, motion, trigger,
// material, a starting velocity), and the rest of the input, if any, as
// pushes during the run. The scene is stepped for two seconds at 0.02 s.
// A fault is a crash, a sanitizer report, or a pose or velocity of a
// dynamic body that is not finite.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/math/quat.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"

namespace {

using namespace Engine;

constexpr std::size_t BytesPerBody = 8;
constexpr int MaxBodies = 10;
constexpr int Steps = 100;

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t Next() { return at < size ? data[at++] : 0; }
    bool Done() const { return at >= size; }
};

// Sizes where aligned faces meet exactly: halves, units and doubles, and
// an odd one.
float SizeOf(std::uint8_t bits) {
    static constexpr float Sizes[] = {1.0f, 0.5f, 2.0f, 0.3f};
    return Sizes[bits & 3];
}

void AddBody(Reader& in, std::vector<Rigidbody*>& dynamic) {
    const std::uint8_t kind = in.Next();
    const std::uint8_t x = in.Next();
    const std::uint8_t y = in.Next();
    const std::uint8_t z = in.Next();
    const std::uint8_t size = in.Next();
    const std::uint8_t turn = in.Next();
    const std::uint8_t material = in.Next();
    const std::uint8_t speed = in.Next();

    SceneObject& o = CreateObject("body");
    // Quarter units, centred on the floor: -4 to +4 across, 0 to 8 up.
    o.GetTransform().SetPosition({static_cast<float>(x % 33) * 0.25f - 4.0f,
                                  static_cast<float>(y % 33) * 0.25f,
                                  static_cast<float>(z % 33) * 0.25f - 4.0f});
    if ((turn & 0x80) != 0) {
        // A free angle about one axis, or quarter turns (aligned again).
        const Vec3 axis = (turn & 1) != 0 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        const float degrees = (turn & 0x40) != 0 ? static_cast<float>(turn & 0x3f) * 5.625f
                                                 : 90.0f * static_cast<float>((turn >> 1) & 3);
        o.GetTransform().SetRotation(Quat::AngleAxis(degrees, axis));
    }
    Collider* collider = nullptr;
    if ((kind & 1) == 0) {
        auto& box = o.AddComponent<BoxCollider>();
        box.size = {SizeOf(size), SizeOf(size >> 2), SizeOf(size >> 4)};
        collider = &box;
    } else {
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.radius = 0.5f * SizeOf(size);
        collider = &sphere;
    }
    collider->isTrigger = (kind & 0x10) != 0 && (kind & 0x20) != 0;
    collider->friction = static_cast<float>(material & 0x0f) / 15.0f;
    collider->bounciness = static_cast<float>(material >> 4) / 15.0f;
    if ((kind & 0x40) != 0) {
        return;  // static
    }
    auto& body = o.AddComponent<Rigidbody>();
    body.isKinematic = (kind & 0x02) != 0 && (kind & 0x04) != 0;
    body.mass = 0.25f + static_cast<float>((kind >> 3) & 3);
    if (!body.isKinematic) {
        const float s = static_cast<float>(speed & 0x1f) - 16.0f;
        body.SetVelocity({(speed & 0x20) != 0 ? s : 0.0f, (speed & 0x40) != 0 ? s : 0.0f, 0.0f});
        dynamic.push_back(&body);
    }
}

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Runtime runtime({.fixedStep = 0.02f, .seed = 1});
    PhysicsWorld& world = runtime.Service<PhysicsWorld>();
    SceneObject& floor = CreateObject("floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {10, 1, 10};

    Reader in{data, size};
    std::vector<Rigidbody*> dynamic;
    const int count = std::min<int>(MaxBodies, static_cast<int>(size / BytesPerBody));
    for (int i = 0; i < count; ++i) {
        AddBody(in, dynamic);
    }
    for (int step = 0; step < Steps; ++step) {
        // What is left pushes a body now and then.
        if (!in.Done() && !dynamic.empty() && step % 10 == 0) {
            const std::uint8_t which = in.Next();
            const std::uint8_t push = in.Next();
            Rigidbody* body = dynamic[which % dynamic.size()];
            body->AddForce(
                {static_cast<float>(push & 0x0f) - 8.0f, static_cast<float>(push >> 4), 0.0f},
                ForceMode::Impulse);
        }
        world.Step(0.02f);
        for (const Rigidbody* body : dynamic) {
            if (!Finite(body->Velocity()) || !Finite(body->AngularVelocity()) ||
                !Finite(body->GetTransform().Position())) {
                std::abort();
            }
        }
    }
    return 0;
}

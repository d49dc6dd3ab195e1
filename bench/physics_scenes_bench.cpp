// bench-links: engine_physics
// Standard scenes with an analytic answer, built the same way in our physics
// and (when installed) in Bullet with its default solver, both stepped at
// 0.02 s: bounce peaks, first bounces over a sweep of drop heights, aligned
// stacks and rows, slides on a 20 degree slope on both sides of tan 20, and
// a box riding a platform at 4 m/s. Prints one table (analytic, ours,
// Bullet) and fails when one of our figures leaves its tolerance, so that
// the table it prints is one of scenes that ran.
//
//   build/default/bench/physics_scenes_bench

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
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

#if CLAW_HAVE_BULLET
#include <btBulletDynamicsCommon.h>
#endif

namespace {

using namespace Engine;

constexpr float Dt = 0.02f;
constexpr float G = 9.81f;
constexpr float Pi = 3.14159265f;

// A body as both engines see it, and what is read back each step.
struct BodyDesc {
    bool sphere = false;
    bool dynamic = true;
    Vec3 position{};
    Quat rotation{};
    Vec3 size{1, 1, 1};
    float radius = 0.5f;
    float friction = 0.5f;
    float bounciness = 0.0f;
    Vec3 velocity{};
};

struct State {
    Vec3 position{};
    Vec3 velocity{};
};

// One engine's scene: bodies added, then stepped; `move` sets a kinematic
// body's position before a step.
class TestScene {
public:
    virtual ~TestScene() = default;
    virtual int Add(const BodyDesc& body) = 0;
    virtual void Move(int id, Vec3 position) = 0;
    virtual void Step() = 0;
    virtual State Read(int id) = 0;
};

class OurScene final : public TestScene {
public:
    OurScene() : _runtime(std::make_unique<Runtime>(RuntimeOptions{.fixedStep = Dt, .seed = 1})) {}
    int Add(const BodyDesc& s) override {
        SceneObject& o = CreateObject("body");
        o.GetTransform().SetPositionAndRotation(s.position, s.rotation);
        Collider* c = nullptr;
        if (s.sphere) {
            auto& sphere = o.AddComponent<SphereCollider>();
            sphere.radius = s.radius;
            c = &sphere;
        } else {
            auto& box = o.AddComponent<BoxCollider>();
            box.size = s.size;
            c = &box;
        }
        c->friction = s.friction;
        c->bounciness = s.bounciness;
        Rigidbody* body = nullptr;
        if (s.dynamic || s.velocity.SqrLength() > 0.0f) {
            body = &o.AddComponent<Rigidbody>();
            body->isKinematic = !s.dynamic;
            body->SetVelocity(s.velocity);
        }
        _objects.push_back({&o, body});
        return static_cast<int>(_objects.size()) - 1;
    }
    // A kinematic body given by id; `parent` makes a dynamic child of it.
    int AddChild(const BodyDesc& s, int parent) {
        const int id = Add(s);
        _objects[static_cast<std::size_t>(id)].object->GetTransform().SetParent(
            &_objects[static_cast<std::size_t>(parent)].object->GetTransform(), true);
        return id;
    }
    void Move(int id, Vec3 p) override {
        _objects[static_cast<std::size_t>(id)].object->GetTransform().SetPosition(p);
    }
    void Step() override { _runtime->Service<PhysicsWorld>().Step(Dt); }
    State Read(int id) override {
        const auto& o = _objects[static_cast<std::size_t>(id)];
        return {o.object->GetTransform().Position(),
                o.body != nullptr ? o.body->Velocity() : Vec3{}};
    }

private:
    struct Entry {
        SceneObject* object;
        Rigidbody* body;
    };
    std::unique_ptr<Runtime> _runtime;
    std::vector<Entry> _objects;
};

#if CLAW_HAVE_BULLET
// Bullet's bodies never deactivate here (see Add). Bullet combines
// friction and restitution as products; ours takes the
// average friction and the larger bounciness. Each Bullet body's material is
// set so that its products give our pair's values: the floors and slopes of
// these scenes carry the pair's friction and a restitution of 1, the moving
// bodies a friction of 1 and their own restitution.
class BulletScene final : public TestScene {
public:
    BulletScene() { _world.setGravity({0, -G, 0}); }
    ~BulletScene() override {
        for (auto& b : _bodies) {
            _world.removeRigidBody(b.get());
        }
    }
    int Add(const BodyDesc& s) override {
        if (s.sphere) {
            _shapes.push_back(std::make_unique<btSphereShape>(s.radius));
        } else {
            _shapes.push_back(std::make_unique<btBoxShape>(
                btVector3(s.size.x * 0.5f, s.size.y * 0.5f, s.size.z * 0.5f)));
        }
        const bool kinematic = !s.dynamic && s.velocity.SqrLength() > 0.0f;
        const btScalar mass = s.dynamic ? 1.0f : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (s.dynamic) {
            _shapes.back()->calculateLocalInertia(mass, inertia);
        }
        const btTransform pose(btQuaternion(s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w),
                               btVector3(s.position.x, s.position.y, s.position.z));
        _states.push_back(std::make_unique<btDefaultMotionState>(pose));
        btRigidBody::btRigidBodyConstructionInfo info(mass, _states.back().get(),
                                                      _shapes.back().get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        if (s.dynamic) {
            body->setFriction(1.0f);
            body->setRestitution(s.bounciness);
            body->setLinearVelocity({s.velocity.x, s.velocity.y, s.velocity.z});
            // Bullet's sleep (below 0.8 m/s for 2 s) would stop the slow
            // slide; the comparison is of the contacts, so it stays awake.
            body->setActivationState(DISABLE_DEACTIVATION);
        } else {
            body->setFriction(s.friction);
            body->setRestitution(1.0f);
        }
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        _world.addRigidBody(body.get());
        _bodies.push_back(std::move(body));
        return static_cast<int>(_bodies.size()) - 1;
    }
    void Move(int id, Vec3 p) override {
        btTransform pose = _bodies[static_cast<std::size_t>(id)]->getWorldTransform();
        pose.setOrigin({p.x, p.y, p.z});
        _bodies[static_cast<std::size_t>(id)]->getMotionState()->setWorldTransform(pose);
    }
    void Step() override { _world.stepSimulation(Dt, 1, Dt); }
    State Read(int id) override {
        const btRigidBody& b = *_bodies[static_cast<std::size_t>(id)];
        btTransform pose;
        b.getMotionState()->getWorldTransform(pose);
        const btVector3 p = pose.getOrigin();
        const btVector3 v = b.getLinearVelocity();
        return {{p.x(), p.y(), p.z()}, {v.x(), v.y(), v.z()}};
    }

private:
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_configuration};
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> _states;
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
};
#endif

BodyDesc FloorBody(float friction = 0.5f) {
    return {.dynamic = false, .position = {0, -0.5f, 0}, .size = {40, 1, 40}, .friction = friction};
}

// --- the scenes: each returns one figure --------------------------------

constexpr float BallRadius = 0.25f;

// The k-th bounce top (1-based) of a ball dropped from h (its bottom).
float BouncePeak(TestScene& s, float h, float e, int k) {
    s.Add(FloorBody());
    const int ball = s.Add({.sphere = true,
                            .position = {0, h + BallRadius, 0},
                            .radius = BallRadius,
                            .bounciness = e});
    float previous = 0.0f;
    int found = 0;
    for (int i = 0; i < 1000; ++i) {
        s.Step();
        const State st = s.Read(ball);
        if (previous > 0.0f && st.velocity.y <= 0.0f && ++found == k) {
            return st.position.y - BallRadius;
        }
        previous = st.velocity.y;
    }
    return 0.0f;
}

// Of 51 drops from 0.5 to 3 m, how many have no first bounce of at least
// half its height.
template <class Make>
float LostFirstBounces(Make make) {
    int lost = 0;
    for (int i = 0; i <= 50; ++i) {
        const float h = 0.5f + 0.05f * static_cast<float>(i);
        auto scene = make();
        if (BouncePeak(*scene, h, 0.8f, 1) < 0.5f * 0.64f * h) {
            ++lost;
        }
    }
    return static_cast<float>(lost);
}

// The largest distance of any of five aligned unit boxes from where it was
// put (on the floor, or on the box below), after 3 s.
float AlignedDrift(TestScene& s, Vec3 step) {
    s.Add(FloorBody());
    std::vector<int> boxes;
    std::vector<Vec3> placed;
    for (int i = 0; i < 5; ++i) {
        placed.push_back(Vec3{0, 0.5f, 0} + step * static_cast<float>(i));
        boxes.push_back(s.Add({.position = placed.back()}));
    }
    for (int i = 0; i < 150; ++i) {
        s.Step();
    }
    float drift = 0.0f;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        drift = std::max(drift, (s.Read(boxes[i]).position - placed[i]).Length());
    }
    return drift;
}

// The slide's acceleration along a 20 degree slope at friction mu, from the
// speed after 4 s.
float SlopeAcceleration(TestScene& s, float mu) {
    const Quat tilt = Quat::AngleAxis(-20.0f, {0, 0, 1});
    const Vec3 normal = tilt * Vec3::Up();
    const Vec3 downhill = tilt * Vec3::Right();
    s.Add({.dynamic = false, .rotation = tilt, .size = {60, 1, 10}, .friction = mu});
    const int box =
        s.Add({.position = normal * 1.0f - downhill * 20.0f, .rotation = tilt, .friction = mu});
    for (int i = 0; i < 200; ++i) {
        s.Step();
    }
    return Dot(s.Read(box).velocity, downhill) / 4.0f;
}

// How far a box moved on a platform at 4 m/s (friction 0.5) in 1.8 s.
float PlatformDrift(TestScene& s, bool child) {
    s.Add(FloorBody());
    const int platform = s.Add({.dynamic = false,
                                .position = {0, 1.25f, 0},
                                .size = {10, 0.5f, 4},
                                .velocity = {4, 0, 0}});  // kinematic
    BodyDesc box{.position = {0, 2.0f, 0}, .velocity = {child ? 0.0f : 4.0f, 0, 0}};
    int id = 0;
    if (child) {
        id = static_cast<OurScene&>(s).AddChild(box, platform);
    } else {
        id = s.Add(box);
    }
    Vec3 at{0, 1.25f, 0};
    for (int i = 0; i < 90; ++i) {
        at.x += 4.0f * Dt;
        s.Move(platform, at);
        s.Step();
    }
    return s.Read(id).position.x - at.x;
}

struct Row {
    std::string scene;
    float analytic;
    float tolerance;  // of ours from the analytic answer
    std::function<float(TestScene&)> run;
    bool bulletToo = true;
};

}  // namespace

int main() {
    Log::SetConsoleEnabled(false);
    std::vector<Row> rows;
    for (int k = 1; k <= 4; ++k) {
        const float expected = 5.0f * std::pow(0.64f, static_cast<float>(k));
        rows.push_back({"bounce " + std::to_string(k) + " top from 5 m, e 0.8 (m)", expected,
                        0.04f * expected + 0.03f,
                        [k](TestScene& s) { return BouncePeak(s, 5.0f, 0.8f, k); }});
    }
    rows.push_back({"stack of 5 aligned boxes, drift (m)", 0.0f, 0.05f, [](TestScene& s) {
                        return AlignedDrift(s, {0, 1, 0});
                    }});
    rows.push_back({"stack of 5, 1 mm gaps, drift (m)", 0.0f, 0.05f, [](TestScene& s) {
                        return AlignedDrift(s, {0, 1.001f, 0});
                    }});
    rows.push_back({"row of 5 touching boxes, drift (m)", 0.0f, 0.01f, [](TestScene& s) {
                        return AlignedDrift(s, {1, 0, 0});
                    }});
    for (float mu : {0.3f, 0.35f, 0.38f}) {
        const float theta = 20.0f * Pi / 180.0f;
        const float expected = std::max(G * (std::sin(theta) - mu * std::cos(theta)), 0.0f);
        char name[64];
        std::snprintf(name, sizeof name, "slope 20 deg, mu %.2f (m/s^2)", mu);
        rows.push_back({name, expected, 0.01f * expected + 0.002f,
                        [mu](TestScene& s) { return SlopeAcceleration(s, mu); }});
    }
    rows.push_back({"platform 4 m/s, box beside: drift (m)", 0.0f, 0.05f,
                    [](TestScene& s) { return PlatformDrift(s, false); }});
    rows.push_back({"platform 4 m/s, box as child: drift (m)", 0.0f, 0.05f,
                    [](TestScene& s) { return PlatformDrift(s, true); }, false});

    std::printf("%-42s %10s %10s %10s\n", "scene", "analytic", "ours", "Bullet");
    int failed = 0;
    auto print = [&](const std::string& scene, float analytic, float ours, float tolerance,
                     const std::string& bullet) {
        const bool ok = std::fabs(ours - analytic) <= tolerance;
        failed += ok ? 0 : 1;
        std::printf("%-42s %10.4f %10.4f %10s%s\n", scene.c_str(), analytic, ours, bullet.c_str(),
                    ok ? "" : "  <- outside its tolerance");
    };
    for (const Row& row : rows) {
        OurScene ours;
        const float ourFigure = row.run(ours);
        std::string bullet = "-";
#if CLAW_HAVE_BULLET
        if (row.bulletToo) {
            BulletScene theirs;
            char text[32];
            std::snprintf(text, sizeof text, "%.4f", row.run(theirs));
            bullet = text;
        }
#endif
        print(row.scene, row.analytic, ourFigure, row.tolerance, bullet);
    }
    const float lost = LostFirstBounces([] { return std::make_unique<OurScene>(); });
    std::string bulletLost = "-";
#if CLAW_HAVE_BULLET
    char text[32];
    std::snprintf(text, sizeof text, "%.0f",
                  LostFirstBounces([] { return std::make_unique<BulletScene>(); }));
    bulletLost = text;
#endif
    print("first bounces lost, 51 drops 0.5-3 m", 0.0f, lost, 0.0f, bulletLost);
    if (failed > 0) {
        std::printf("%d of our figures outside their tolerance\n", failed);
        return 1;
    }
    return 0;
}

#pragma once
// A small scene of known colours for the render tests: a white floor, a red
// box on the left, a blue sphere on the right, a yellow capsule behind, seen
// from a camera above and in front. Also what each object's centre projects
// to, so tests can look for its colour there.

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera_view.hpp"
#include "engine/render/directional_light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/scene.hpp"

namespace RenderTestScene {

inline constexpr Engine::Color4 Red{0.92f, 0.18f, 0.20f, 1.0f};
inline constexpr Engine::Color4 Blue{0.15f, 0.40f, 0.95f, 1.0f};
inline constexpr Engine::Color4 Yellow{1.0f, 0.82f, 0.15f, 1.0f};
inline constexpr Engine::Color4 Floor{0.95f, 0.93f, 0.90f, 1.0f};

inline Engine::SceneObject& AddMesh(Engine::Scene& scene, const char* name, Engine::MeshKind kind,
                                    Engine::Vec3 position, Engine::Vec3 scale,
                                    Engine::Color4 color) {
    auto& object = scene.CreateObject(name);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale(scale);
    auto& renderer = object.AddComponent<Engine::MeshRenderer>();
    renderer.mesh = kind;
    renderer.color = color;
    renderer.glossiness = 0.2f;
    return object;
}

inline void Build(Engine::Scene& scene) {
    AddMesh(scene, "Floor", Engine::MeshKind::Plane, {0, 0, 0}, {1, 1, 1}, Floor);
    AddMesh(scene, "RedBox", Engine::MeshKind::Box, {-1.3f, 0.5f, 0}, {1, 1, 1}, Red);
    AddMesh(scene, "BlueSphere", Engine::MeshKind::Sphere, {1.3f, 0.6f, 0}, {1.2f, 1.2f, 1.2f},
            Blue);
    AddMesh(scene, "YellowCapsule", Engine::MeshKind::Capsule, {0, 1.0f, 2.5f}, {1, 1, 1}, Yellow);
    auto& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Engine::DirectionalLight>();
}

// The world points whose colours the tests check: the centres of the
// visible faces of each object.
struct Probe {
    const char* name;
    Engine::Vec3 point;
    Engine::Color4 color;
};
inline constexpr Probe Probes[] = {
    {"red box", {-1.3f, 0.5f, -0.2f}, Red},
    {"blue sphere", {1.3f, 0.6f, -0.3f}, Blue},
    {"yellow capsule", {0, 1.0f, 2.1f}, Yellow},
    {"floor", {0, 0, -2.5f}, Floor},
};

// Looks at the origin from above and in front (-Z), as a phone game's camera.
inline Engine::CameraView Camera() {
    Engine::CameraView view;
    view.position = {0, 5.0f, -8.0f};
    view.rotation = Engine::Quat::LookRotation(Engine::Vec3{0, 0.7f, 1.0f} - view.position);
    view.fieldOfView = 45.0f;
    return view;
}

}  // namespace RenderTestScene

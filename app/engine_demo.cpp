// The engine's demo: a little claw machine full of bright toys, a gripper
// that sweeps over them and dives when the screen is pressed, and a title.
// With a display it opens a window; without one (or with --headless) it
// writes PNG frames.
//
//   engine_demo [--headless] [--frames N] [--png-dir DIR] [--every K]
//               [--width W] [--height H]

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/directional_light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_environment.hpp"
#include "engine/render/rendering.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/runtime/time.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"

namespace {

using Engine::Color4;
using Engine::MeshKind;
using Engine::Vec3;

constexpr Color4 Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

Engine::SceneObject& Part(Engine::Scene& scene, const char* name, MeshKind kind, Vec3 position,
                          Vec3 scale, Color4 color, Engine::Transform* parent = nullptr,
                          float glossiness = 0.35f) {
    auto& object = scene.CreateObject(name, parent);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalScale(scale);
    auto& renderer = object.AddComponent<Engine::MeshRenderer>();
    renderer.mesh = kind;
    renderer.color = color;
    renderer.glossiness = glossiness;
    return object;
}

// Sweeps the gripper over the toys; a press makes it dive and come back up.
class GripperMotion final : public Engine::Component {
protected:
    void Update() override {
        const float t = static_cast<float>(Engine::Time::Elapsed());
        if (Engine::Input::PointerPressed() && _dive < 0.0f) {
            _dive = 0.0f;
        }
        float drop = 0.0f;
        if (_dive >= 0.0f) {
            _dive += Engine::Time::Delta();
            drop = std::sin(std::min(_dive / 1.6f, 1.0f) * Engine::Mathf::Pi) * 1.3f;
            if (_dive >= 1.6f) {
                _dive = -1.0f;
            }
        } else if (!Engine::Application::IsQuitting() && std::fmod(t, 5.0f) > 3.4f &&
                   std::fmod(t, 5.0f) < 3.45f) {
            _dive = 0.0f;  // dives on its own now and then, for the demo
        }
        auto& tr = GetTransform();
        tr.SetLocalPosition({std::sin(t * 0.9f) * 1.1f, 4.15f - drop, std::cos(t * 0.6f) * 0.5f});
        tr.SetLocalRotation(Engine::Quat::AngleAxis(t * 40.0f, Vec3::Up()));
    }

private:
    float _dive = -1.0f;
};

void BuildClawMachine(Engine::Scene& scene) {
    auto& env = scene.CreateObject("Environment").AddComponent<Engine::RenderEnvironment>();
    env.skyTop = Rgb(120, 190, 255);
    env.skyHorizon = Rgb(255, 226, 240);
    env.fogStart = 14.0f;
    env.fogEnd = 45.0f;
    auto& sunObject = scene.CreateObject("Sun");
    sunObject.GetTransform().SetEulerAngles({55, 35, 0});
    auto& sun = sunObject.AddComponent<Engine::DirectionalLight>();
    sun.intensity = 0.65f;

    // The room: a floor and a back wall of soft colours.
    Part(scene, "Floor", MeshKind::Plane, {0, 0, 0}, {6, 1, 6}, Rgb(255, 214, 226), nullptr, 0.1f);
    Part(scene, "Rug", MeshKind::Cylinder, {0, 0.01f, -0.4f}, {6.2f, 0.01f, 6.2f},
         Rgb(255, 240, 200), nullptr, 0.0f)
        .GetComponent<Engine::MeshRenderer>()
        ->castShadows = false;

    // The cabinet: a base, four pillars, a roof with a lit sign.
    const Color4 body = Rgb(255, 94, 140);
    const Color4 trim = Rgb(255, 200, 60);
    Part(scene, "Base", MeshKind::Box, {0, 0.8f, 0}, {3.4f, 1.6f, 2.6f}, body);
    Part(scene, "BaseTrim", MeshKind::Box, {0, 1.62f, 0}, {3.5f, 0.08f, 2.7f}, trim);
    Part(scene, "Pit", MeshKind::Box, {0, 1.65f, 0}, {3.2f, 0.1f, 2.4f}, Rgb(100, 196, 240));
    for (float x : {-1.65f, 1.65f}) {
        for (float z : {-1.25f, 1.25f}) {
            Part(scene, "Pillar", MeshKind::Cylinder, {x, 3.0f, z}, {0.16f, 1.4f, 0.16f}, trim,
                 nullptr, 0.7f);
        }
    }
    Part(scene, "Roof", MeshKind::Box, {0, 4.65f, 0}, {3.6f, 0.5f, 2.8f}, body);
    Part(scene, "RoofTrim", MeshKind::Box, {0, 4.38f, 0}, {3.7f, 0.08f, 2.9f}, trim);
    auto& sign = Part(scene, "Sign", MeshKind::Box, {0, 4.66f, -1.42f}, {2.6f, 0.34f, 0.05f},
                      Rgb(255, 250, 220));
    sign.GetComponent<Engine::MeshRenderer>()->castShadows = false;
    Part(scene, "Chute", MeshKind::Box, {1.2f, 0.9f, -1.33f}, {0.8f, 0.6f, 0.1f}, Rgb(70, 60, 110),
         nullptr, 0.1f);
    Part(scene, "Joystick", MeshKind::Cylinder, {-0.9f, 1.75f, -1.15f}, {0.08f, 0.15f, 0.08f},
         Rgb(60, 60, 80));
    Part(scene, "Knob", MeshKind::Sphere, {-0.9f, 1.95f, -1.15f}, {0.22f, 0.22f, 0.22f},
         Rgb(255, 60, 60), nullptr, 0.8f);
    Part(scene, "Button", MeshKind::Cylinder, {-0.3f, 1.68f, -1.15f}, {0.22f, 0.03f, 0.22f},
         Rgb(80, 220, 120), nullptr, 0.8f);

    // The cabinet is too big for a blob shadow to look right.
    for (auto* object : scene.RootObjects()) {
        if (auto* renderer = object->GetComponent<Engine::MeshRenderer>()) {
            renderer->castShadows = false;
        }
    }

    // The toys in the pit.
    struct Toy {
        MeshKind kind;
        Vec3 position, scale, euler;
        Color4 color;
    };
    const Toy toys[] = {
        {MeshKind::Sphere, {-1.0f, 1.95f, 0.3f}, {0.6f, 0.6f, 0.6f}, {}, Rgb(255, 80, 80)},
        {MeshKind::Sphere, {0.9f, 1.93f, 0.6f}, {0.55f, 0.55f, 0.55f}, {}, Rgb(80, 200, 120)},
        {MeshKind::Box, {0.1f, 1.9f, -0.2f}, {0.55f, 0.5f, 0.55f}, {0, 30, 0}, Rgb(255, 190, 40)},
        {MeshKind::Capsule,
         {-0.3f, 1.88f, 0.75f},
         {0.4f, 0.25f, 0.4f},
         {0, 20, 90},
         Rgb(160, 100, 255)},
        {MeshKind::Sphere, {0.6f, 1.9f, -0.6f}, {0.5f, 0.5f, 0.5f}, {}, Rgb(60, 170, 255)},
        {MeshKind::Cylinder, {-0.8f, 1.85f, -0.5f}, {0.45f, 0.2f, 0.45f}, {}, Rgb(255, 130, 200)},
        {MeshKind::Box, {1.25f, 1.85f, 0.0f}, {0.4f, 0.4f, 0.4f}, {15, 45, 0}, Rgb(255, 120, 40)},
        {MeshKind::Sphere, {-1.3f, 1.9f, -0.9f}, {0.45f, 0.45f, 0.45f}, {}, Rgb(255, 230, 90)},
    };
    for (const Toy& toy : toys) {
        auto& t = Part(scene, "Toy", toy.kind, toy.position, toy.scale, toy.color, nullptr, 0.5f);
        t.GetTransform().SetLocalEulerAngles(toy.euler);
    }

    // The gripper: a rod from the roof, a hub and three prongs.
    auto& gripper = scene.CreateObject("Gripper");
    gripper.AddComponent<GripperMotion>();
    const Color4 steel = Rgb(200, 205, 220);
    Part(scene, "Rod", MeshKind::Cylinder, {0, 0.55f, 0}, {0.06f, 0.5f, 0.06f}, steel,
         &gripper.GetTransform(), 0.9f);
    Part(scene, "Hub", MeshKind::Sphere, {0, 0, 0}, {0.36f, 0.3f, 0.36f}, Rgb(255, 200, 60),
         &gripper.GetTransform(), 0.8f);
    for (int i = 0; i < 3; ++i) {
        auto& arm = scene.CreateObject("Arm", &gripper.GetTransform());
        arm.GetTransform().SetLocalRotation(Engine::Quat::AngleAxis(120.0f * i, Vec3::Up()));
        auto& prong = Part(scene, "Prong", MeshKind::Capsule, {0, -0.3f, 0.2f},
                           {0.07f, 0.2f, 0.07f}, steel, &arm.GetTransform(), 0.9f);
        prong.GetTransform().SetLocalEulerAngles({-25, 0, 0});
    }
}

Engine::CameraView DemoCamera() {
    Engine::CameraView view;
    view.position = {0, 4.4f, -8.2f};
    view.rotation = Engine::Quat::LookRotation(Vec3{0, 2.45f, 0} - view.position);
    view.fieldOfView = 48.0f;
    return view;
}

// The title and a button drawn over the scene.
void DrawTitle(Engine::Render::UiBatch& ui, const Engine::Render::FontAtlas& font,
               Engine::Vec2 size) {
    using namespace Engine::Render;
    const float s = size.y / 960.0f;
    TextStyle title;
    title.color = Rgb(255, 255, 255);
    title.outlineWidth = 5 * s;
    title.outlineColor = Rgb(235, 60, 120);
    title.shadowOffset = 6 * s;
    ui.AddText(
        font, "CLAW PARTY", {0, 60 * s, size.x, 90 * s},
        {.size = 72 * s, .align = TextAlign::Center, .verticalAlign = TextVerticalAlign::Middle},
        title);
    TextStyle sub;
    sub.color = Rgb(70, 60, 120);
    ui.AddText(
        font, "Grab a toy, win a prize!", {0, 150 * s, size.x, 40 * s},
        {.size = 28 * s, .align = TextAlign::Center, .verticalAlign = TextVerticalAlign::Middle},
        sub);
    const ScreenRect button{size.x * 0.5f - 130 * s, size.y - 170 * s, 260 * s, 84 * s};
    ui.AddRect({button.x, button.y + 8 * s, button.width, button.height}, Rgb(40, 150, 80), 42 * s);
    ui.AddRect(button, Rgb(90, 220, 120), 42 * s);
    TextStyle label;
    label.color = Rgb(255, 255, 255);
    label.shadowOffset = 3 * s;
    label.shadowColor = {0.1f, 0.35f, 0.15f, 0.6f};
    ui.AddText(
        font, "GRAB!", button,
        {.size = 44 * s, .align = TextAlign::Center, .verticalAlign = TextVerticalAlign::Middle},
        label);
    ui.AddRect({24 * s, 24 * s, 150 * s, 52 * s}, {1, 1, 1, 0.75f}, 26 * s);
    TextStyle coins;
    coins.color = Rgb(235, 150, 20);
    ui.AddText(
        font, "\u2605 120", {24 * s, 24 * s, 150 * s, 52 * s},
        {.size = 30 * s, .align = TextAlign::Center, .verticalAlign = TextVerticalAlign::Middle},
        coins);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"The engine's demo: a small claw-machine scene."};
    bool headless = false;
    int frames = 0;
    int every = 60;
    int width = 540;
    int height = 960;
    std::string pngDir = "frames";
    app.add_flag("--headless", headless, "Render off-screen to PNG files, without a window");
    app.add_option("--frames", frames, "Frames to run (headless default 180; window: until closed)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--png-dir", pngDir, "Folder of the PNG frames (headless)");
    app.add_option("--every", every, "Write every K-th frame, and the last (headless)")
        ->check(CLI::PositiveNumber);
    app.add_option("--width", width, "Frame width in pixels")->check(CLI::Range(1, 8192));
    app.add_option("--height", height, "Frame height in pixels")->check(CLI::Range(1, 8192));
    CLI11_PARSE(app, argc, argv);

    const char* display = std::getenv("DISPLAY");
    const bool window = !headless && display != nullptr && *display != '\0';
    if (!window && frames == 0) {
        frames = 180;
    }

    Engine::SceneManager::SetBuildList({"scenes/demo"});
    Engine::SceneManager::RegisterBuilder("scenes/demo", BuildClawMachine);
    Engine::RuntimeOptions runtimeOptions;
    if (!window) {
        runtimeOptions.fixedStep = 1.0f / 60.0f;
    }
    Engine::Runtime runtime(runtimeOptions);

    Engine::RenderOptions options;
    options.width = width;
    options.height = height;
    options.title = "Claw demo";
    if (window) {
        options.backend = Engine::RenderBackend::Window;
    } else {
        options.backend = Engine::RenderBackend::Headless;
        options.pngDirectory = pngDir;
        for (int f = every; f < frames; f += every) {
            options.captureFrames.push_back(f);
        }
        options.captureFrames.push_back(frames);
    }
    if (!Engine::Rendering::Open(options)) {
        return 1;
    }
    Engine::Rendering::SetFallbackCamera(DemoCamera());
    Engine::Rendering::SetOverlay(DrawTitle);
    runtime.Start();
    if (window) {
        Engine::Log::Info("Click or tap to make the gripper dive; close the window to quit.");
        for (int f = 0; (frames == 0 || f < frames) && !runtime.QuitRequested(); ++f) {
            runtime.Tick();
        }
    } else {
        runtime.RunFrames(frames);
    }
    return 0;
}

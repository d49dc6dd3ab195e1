// A short headless run of the engine: a scene with a spinning object and a
// routine that reports progress, stepped with a fixed clock.

#include <fmt/format.h>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/routine/routine.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/runtime/time.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"

namespace {

class Spinner final : public Engine::Component {
protected:
    void Update() override {
        auto& t = GetTransform();
        t.SetLocalRotation(t.LocalRotation() *
                           Engine::Quat::AngleAxis(90.0f * Engine::Time::Delta(), {0, 1, 0}));
    }
};

Engine::Routine Report(Engine::Ref<Engine::SceneObject> spinner) {
    for (int second = 1; second <= 3 && spinner; ++second) {
        co_await Engine::WaitForSeconds{1.0f};
        const auto euler = spinner->GetTransform().EulerAngles();
        Engine::Log::Info(fmt::format("t={0}s frame {1}: spinner yaw {2:.1f} degrees", second,
                                      Engine::Time::FrameCount(), euler.y));
    }
    Engine::Application::Quit();
}

}  // namespace

int main() {
    Engine::SceneManager::SetBuildList({"scenes/demo"});
    Engine::SceneManager::RegisterBuilder("scenes/demo", [](Engine::Scene& scene) {
        auto& spinner = scene.CreateObject("Spinner");
        spinner.AddComponent<Spinner>();
        auto& reporter = scene.CreateObject("Reporter");
        auto& host = reporter.AddComponent<Engine::Component>();
        (void)host;
    });
    Engine::Runtime runtime({.fixedStep = 1.0f / 60.0f});
    runtime.Start();
    auto& scene = Engine::SceneManager::ActiveScene();
    Engine::Log::Info(fmt::format("loaded \"{0}\" with {1} objects", scene.Name(), scene.ObjectCount()));
    auto* spinner = scene.RootObjects().front();
    auto* host = scene.RootObjects().back()->GetComponent<Engine::Component>();
    host->StartRoutine(Report(spinner));
    runtime.RunFrames(60 * 10);
    Engine::Log::Info("demo finished");
    return 0;
}

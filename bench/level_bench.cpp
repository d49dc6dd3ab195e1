// bench-links: framework_levels
// Level management costs, in microseconds, each beside its baseline in the
// same run:
// - booting a registry with the level modules (event bus settings, locator,
//   template database, template loader, progression manager) against booting
//   as many modules that do nothing;
// - a template level load of 300 objects through the loader (unload of the
//   previous instance, instantiate, reset, events, end-of-frame destroy)
//   against instantiating and destroying the same template directly.
// Goal: boot under 5 ms (5,000 us), load under 5 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/checked_run.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/data/preferences.hpp"
#include "engine/data/preferences_storage.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/scene/object_template.hpp"
#include "engine/scene/scene.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "framework/level_management/databases/template_level_database.hpp"
#include "framework/level_management/level_service_locator.hpp"
#include "framework/level_management/loaders/template_level_loader.hpp"
#include "framework/level_management/progression_manager.hpp"
#include "framework/module_management/module_registry.hpp"

namespace {

namespace Common = Quorvale::Ostrel::Common;
namespace LM = Quorvale::Ostrel::Common::LevelManagement;

// A runtime with an in-memory preferences store and a quiet console.
struct BenchRuntime {
    BenchRuntime() {
        Engine::Log::SetConsoleEnabled(false);
        Engine::Preferences::SetStorageFactory(
            [] { return std::make_unique<Engine::MemoryPreferencesStorage>(); });
        Engine::RuntimeOptions options;
        options.fixedStep = 1.0f / 60.0f;
        runtime = std::make_unique<Engine::Runtime>(options);
    }
    ~BenchRuntime() {
        runtime.reset();
        Engine::Preferences::SetStorageFactory(nullptr);
    }
    std::unique_ptr<Engine::Runtime> runtime;
};

// The game's level modules, in registry order.
struct LevelModules {
    explicit LevelModules(std::vector<Engine::Ref<Engine::ObjectTemplate>> levels) {
        config.logEmit = false;
        database.levels = std::move(levels);
        registry.modules = {&config, &locator, &database, &loader, &progression};
    }
    ~LevelModules() {
        if (booted) {
            // Modules never unsubscribe in a run; these go with the benchmark.
            Common::EventBus::EventBus<LM::Events::LevelLoadCompletedEvent>::RemoveListener(
                Common::EventBus::MakeListener<&LM::ProgressionManager::OnLevelLoadComplete>(
                    &progression));
        }
    }
    void Boot() {
        registry.Bootstrap();
        booted = true;
    }

    Common::EventBus::EventBusConfigModule config;
    LM::LevelServiceLocator locator;
    LM::Databases::TemplateLevelDatabase database;
    LM::Loaders::TemplateLevelLoader loader;
    LM::ProgressionManager progression;
    Common::ModuleManagement::ModuleRegistry registry;
    bool booted = false;
};

// Counts its boots, so that the baseline shows that it booted too.
struct IdleModule final : Common::ModuleManagement::Module {
    int* inits = nullptr;

protected:
    void Init() override { ++*inits; }
};

void BM_BootLevelModules(benchmark::State& state) {
    BenchRuntime runtime;
    Engine::ObjectTemplate level("Level", nullptr);
    benchmark::IterationCount registered = 0;
    for (auto _ : state) {
        LevelModules modules({&level, &level, &level});
        modules.Boot();
        registered += modules.locator.ActiveLoader() == &modules.loader &&
                      modules.locator.ActiveDatabase() == &modules.database;
    }
    if (registered != state.iterations()) {
        state.SkipWithError("a boot did not register the loader and the database");
    }
}
BENCHMARK(BM_BootLevelModules)->Unit(benchmark::kMicrosecond);

void BM_BootIdleModulesBaseline(benchmark::State& state) {
    BenchRuntime runtime;
    int inits = 0;
    for (auto _ : state) {
        IdleModule modules[5];
        Common::ModuleManagement::ModuleRegistry registry;
        for (auto& module : modules) {
            module.inits = &inits;
            registry.modules.emplace_back(&module);
        }
        registry.Bootstrap();
    }
    if (inits != 5 * state.iterations()) {
        state.SkipWithError("a module was not booted");
    }
}
BENCHMARK(BM_BootIdleModulesBaseline)->Unit(benchmark::kMicrosecond);

constexpr int kObjectsPerLevel = 300;

// A level of 300 objects: a root, 20 sections, the rest spread under them.
Engine::ObjectTemplate MakeLevel() {
    return Engine::ObjectTemplate("Level", [](Engine::SceneObject& root) {
        Engine::Scene& scene = root.GetScene();
        std::vector<Engine::SceneObject*> sections;
        for (int i = 0; i < 20; ++i) {
            sections.push_back(&scene.CreateObject("Section", &root.GetTransform()));
        }
        for (int i = 0; i < kObjectsPerLevel - 21; ++i) {
            Engine::SceneObject& prop = scene.CreateObject(
                "Prop", &sections[static_cast<std::size_t>(i) % sections.size()]->GetTransform());
            prop.GetTransform().SetLocalPosition({static_cast<float>(i), 0, 1});
        }
    });
}

void BM_TemplateLevelLoad300(benchmark::State& state) {
    BenchRuntime runtime;
    Engine::ObjectTemplate level = MakeLevel();
    LevelModules modules({&level, &level});
    modules.Boot();
    modules.loader.LoadFirstLevel();
    for (auto _ : state) {
        modules.loader.LoadNextLevel();
        runtime.runtime->Tick();  // the previous level goes at the end of the frame
    }
    const int objects = modules.loader.CurrentLevelRuntime()->GetScene().ObjectCount();
    if (modules.loader.VirtualCurrentLevelIndex() != state.iterations() ||
        objects != kObjectsPerLevel) {
        state.SkipWithError("a load did not happen, or left objects of an earlier level");
    }
    state.counters["objects"] = objects;
}
BENCHMARK(BM_TemplateLevelLoad300)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy300Baseline(benchmark::State& state) {
    BenchRuntime runtime;
    Engine::ObjectTemplate level = MakeLevel();
    Engine::SceneObject* current = &Engine::Instantiate(level);
    for (auto _ : state) {
        Engine::Destroy(current);
        current = &Engine::Instantiate(level);
        runtime.runtime->Tick();
    }
    if (current->GetScene().ObjectCount() != kObjectsPerLevel) {
        state.SkipWithError("an instance was not made, or not destroyed");
    }
}
BENCHMARK(BM_InstantiateAndDestroy300Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace

CLAW_BENCHMARK_MAIN()

#pragma once
// Engine-internal state of a runtime.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/routine/routine_scheduler.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/scene/async_operation.hpp"
#include "engine/scene/scene_manager.hpp"

namespace Engine {

class Component;
class Scene;

struct Runtime::Impl {
    // Clock.
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    double elapsed = 0.0;
    double realtime = 0.0;
    std::int64_t frame = 0;
    float timeScale = 1.0f;
    float fixedDelta = 0.02f;
    int targetFrameRate = -1;
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastTick = startedAt;

    // Pointer.
    std::shared_ptr<PointerSource> pointerSource;
    PointerSample pointer;
    bool pointerPressed = false;
    bool pointerReleased = false;

    // The services of the service systems, resolved at their first call; by
    // system, for the system list of that version.
    std::vector<void*> systemServices;
    int systemsVersion = -1;

    bool quitRequested = false;
    bool quitting = false;

    // Lifecycle.
    int callDepth = 0;       // engine calls into user code on the stack
    int iteratingPhase = 0;  // a phase is walking the lists below
    int batchDepth = 0;
    std::vector<Ref<Component>> batchQueue;
    std::vector<Component*> updateList;  // creation order; null slots are swept
    std::vector<Component*> startList;   // awaiting Start; null slots are swept
    bool updateListDirty = false;
    bool startListDirty = false;
    std::vector<Object*> pendingDestroy;             // see Lifecycle::QueueDestroy
    std::vector<std::unique_ptr<Object>> graveyard;  // destroyed, freed at the sweep
    std::vector<SceneObject*> objectsToCompact;      // had components removed

    RoutineScheduler routines{*this};

    // Scenes.
    struct SceneOperation {
        enum class Kind { Load, Unload } kind;
        std::string path;
        LoadSceneMode mode = LoadSceneMode::Single;
        int unloadHandle = 0;
        std::shared_ptr<AsyncOperation::State> state;
    };
    std::vector<std::unique_ptr<Scene>> scenes;  // loaded, in load order
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    std::vector<std::unique_ptr<Scene>> unloadedScenes;  // freed at the sweep
    std::vector<SceneOperation> sceneOperations;

    bool CanSweep() const { return callDepth == 0 && iteratingPhase == 0; }
    // Frees destroyed objects and compacts lists, when nothing walks them.
    void Sweep();
};

inline Runtime::Impl& CurrentImpl() {
    return Runtime::Current().Internals();
}

}  // namespace Engine

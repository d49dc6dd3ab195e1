// The object world of every runtime: the lifecycle lists, the routines and
// the scenes, each a service of the runtime, run at the frame's fixed points.

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/routine/routine_scheduler.hpp"
#include "engine/runtime/object_world.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/scene/loaded_scenes.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_internal.hpp"
#include "engine/scene/scene_manager.hpp"

namespace Engine {

namespace {
// Holds references to the runtime's parts and owns none of them, so it must not outlive them.
// Freeing goes through Sweep, which waits for the call depth to be idle; the walks over starts and
// routines raise that depth for this reason.
class SceneWorld final : public ObjectWorld {
public:
    // The parts are the runtime's first services, so they go last.
    explicit SceneWorld(Runtime& runtime)
        : _calls(runtime.Calls()),
          _routines(runtime.Service<RoutineScheduler>()),
          _lifecycle(runtime.Service<detail::LifecycleState>()),
          _scenes(runtime.Service<detail::LoadedScenes>()) {}

    void LoadFirstScene() override {
        if (!SceneManager::BuildList().empty()) {
            SceneManager::LoadScene(0);
        }
    }

    // Walks by index up to a count taken first: a start that appends to the list may move its
    // storage, and what it appends is not reached by this call. Empty slots are skipped.
    void RunStarts() override {
        std::vector<Component*>& list = _lifecycle.startList;
        if (list.empty()) {
            return;
        }
        _calls.EnterWalk();
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (Component* c = list[i]) {
                detail::Lifecycle::RunStart(*c);
            }
        }
        _calls.LeaveWalk();
    }

    void RunUpdates() override { detail::Lifecycle::RunUpdates(_lifecycle); }

    void RunRoutines() override {
        _calls.EnterWalk();
        _routines.RunPhase();
        _calls.LeaveWalk();
    }

    // Does nothing while calls are under way, so what it leaves behind waits for a later sweep.
    void Sweep() override {
        if (_calls.Idle()) {
            if (_lifecycle.NeedsSweep()) {
                detail::Lifecycle::Sweep(_lifecycle);
            }
            _routines.Sweep();
            _scenes.Sweep();
        }
    }

    bool HasEndOfFrameWork() const override {
        return !_lifecycle.pendingDestroy.empty() || !_scenes.operations.empty();
    }

    // Queued destroys run and are swept before the scene operations, which then start without the
    // objects already condemned.
    void RunEndOfFrameWork() override {
        detail::Lifecycle::RunQueuedDestroys(_lifecycle);
        Sweep();
        detail::RunSceneOperations();
    }

    void Shutdown() override {
        detail::Lifecycle::RunQueuedDestroys(_lifecycle);
        detail::AbandonPreparedScenes();
        // Everything goes, the persistent scene last, with its callbacks.
        auto scenes = std::move(_scenes.scenes);
        // A moved-from container has no promised contents, so it is emptied by hand; callbacks run
        // by ClearScene then find no scene in this list.
        _scenes.scenes.clear();
        for (auto& scene : scenes) {
            detail::ClearScene(*scene);
        }
        if (_scenes.persistent) {
            detail::ClearScene(*_scenes.persistent);
        }
        _routines.Clear();
        // Runs while the scene objects still exist; the last sweep comes after they are freed.
        Sweep();
        scenes.clear();
        _scenes.persistent.reset();
        Sweep();
    }

private:
    CallDepth& _calls;
    RoutineScheduler& _routines;
    detail::LifecycleState& _lifecycle;
    detail::LoadedScenes& _scenes;
};

const bool g_sceneWorldSet =
    SetObjectWorldFactory([](Runtime& runtime) -> std::unique_ptr<ObjectWorld> {
        return std::make_unique<SceneWorld>(runtime);
    });
}  // namespace

// A child is made in its parent's scene, even when another scene is active.
SceneObject& CreateObject(std::string name, Transform* parent) {
    Scene& scene = parent != nullptr ? parent->Owner().GetScene() : SceneManager::ActiveScene();
    return scene.CreateObject(std::move(name), parent);
}

}  // namespace Engine

#pragma once
// Engine-internal: a runtime's scenes (a runtime service): the loaded ones,
// the persistent one, the active one, the unloaded ones whose objects are
// not freed yet, and the operations asked for during the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object_store.hpp"
#include "engine/core/ref.hpp"
#include "engine/scene/async_operation.hpp"
#include "engine/scene/scene_manager.hpp"

namespace Engine {
class Component;
class Scene;
}  // namespace Engine

namespace Engine::detail {

struct LoadedScenes {
    struct Operation {
        enum class Kind { Load, Unload } kind;
        std::string path;
        LoadSceneMode mode = LoadSceneMode::Single;
        int unloadHandle = 0;
        std::shared_ptr<AsyncOperation::State> state;
        // A scene being built: not listed until brought up, the reader's
        // build, the components its parts withheld, whether it is complete
        // and the seconds spent on it so far.
        std::unique_ptr<Scene> building;
        std::unique_ptr<SceneManager::SceneBuild> build;
        std::vector<Ref<Component>> withheld;
        bool complete = false;
        double seconds = 0.0;
    };

    LoadedScenes();
    ~LoadedScenes();

    std::vector<std::unique_ptr<Scene>> scenes;  // loaded, in load order
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    std::vector<std::unique_ptr<Scene>> unloaded;  // freed at the sweep once empty
    std::vector<Operation> operations;
    // Scenes built ahead of their loads, oldest first (PrepareScene).
    std::vector<Operation> prepared;
    std::uint64_t preparedParts = 0;  // built so far

    // Keeps a scene whose objects were destroyed until the sweep frees them.
    void Retire(std::unique_ptr<Scene> scene);
    // Compacts the scenes' objects and frees the unloaded scenes left empty
    // (checked inline: the frame sweeps several times, and almost always
    // finds nothing to do).
    void Sweep() {
        if (!unloaded.empty() || ObjectStore::StoresToCompact() != 0) {
            SweepStores();
        }
    }

    // The current runtime's.
    static LoadedScenes& Current();

private:
    void SweepStores();
};

// Carries out the scene operations asked for during the frame, in order.
void RunSceneOperations();
// Builds the next part of the oldest prepared scene not complete yet.
void BuildPreparedPart(LoadedScenes& scenes);
// Destroys the prepared scenes (the runtime shuts down).
void AbandonPreparedScenes();

}  // namespace Engine::detail

#pragma once
// Engine-internal: a runtime's scenes (a runtime service): the loaded ones,
// the persistent one, the active one, the unloaded ones whose objects are
// not freed yet, and the operations asked for during the frame.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/async_operation.hpp"
#include "engine/scene/scene_manager.hpp"

namespace Engine {
class Scene;
}

namespace Engine::detail {

struct LoadedScenes {
    struct Operation {
        enum class Kind { Load, Unload } kind;
        std::string path;
        LoadSceneMode mode = LoadSceneMode::Single;
        int unloadHandle = 0;
        std::shared_ptr<AsyncOperation::State> state;
    };

    LoadedScenes();
    ~LoadedScenes();

    std::vector<std::unique_ptr<Scene>> scenes;  // loaded, in load order
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    std::vector<std::unique_ptr<Scene>> unloaded;  // freed at the sweep once empty
    std::vector<Operation> operations;

    // Keeps a scene whose objects were destroyed until the sweep frees them.
    void Retire(std::unique_ptr<Scene> scene);
    // Compacts the scenes' objects and frees the unloaded scenes left empty.
    void Sweep();

    // The current runtime's.
    static LoadedScenes& Current();
};

// Carries out the scene operations asked for during the frame, in order.
void RunSceneOperations();

}  // namespace Engine::detail

#pragma once
// The engine's handle of a loaded level scene: valid while that very scene
// stays loaded. It keeps the scene's handle number rather than its address,
// so a later scene that happens to take the same memory never counts as it.

#include <string>

#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement::Loaders {

class SceneHandle {
public:
    // An invalid handle.
    SceneHandle() = default;
    explicit SceneHandle(const Engine::Scene& scene)
        : _handle(scene.Handle()), _path(scene.Path()) {}

    // The scene while it is loaded, else null.
    Engine::Scene* Scene() const {
        if (_handle == 0) {
            return nullptr;
        }
        for (Engine::Scene* scene : Engine::SceneManager::LoadedScenes()) {
            if (scene->Handle() == _handle) {
                return scene;
            }
        }
        return nullptr;
    }
    bool IsValid() const { return Scene() != nullptr; }
    // The scene's path, also once it is unloaded; empty for an invalid handle.
    const std::string& Path() const { return _path; }

private:
    int _handle = 0;
    std::string _path;
};

}  // namespace Quorvale::Ostrel::Common::LevelManagement::Loaders

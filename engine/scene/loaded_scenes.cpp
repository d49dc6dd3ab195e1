/*
 * Frees destroyed objects in the loaded, unloaded and persistent scenes, then the unloaded scenes
 * themselves.
 */
#include "engine/scene/loaded_scenes.hpp"

#include "engine/runtime/runtime.hpp"
#include "engine/scene/scene.hpp"

namespace Engine::detail {

LoadedScenes::LoadedScenes() = default;
LoadedScenes::~LoadedScenes() = default;

LoadedScenes& LoadedScenes::Current() {
    return Runtime::Current().Service<LoadedScenes>();
}

void LoadedScenes::Retire(std::unique_ptr<Scene> scene) {
    unloaded.push_back(std::move(scene));
}

void LoadedScenes::SweepStores() {
    for (auto& scene : scenes) {
        scene->_objects.Compact();
    }
    for (auto& scene : unloaded) {
        scene->_objects.Compact();
    }
    if (persistent) {
        persistent->_objects.Compact();
    }
    if (!unloaded.empty()) {
        // Comes after the compaction above, which is what empties a store; a scene that still has
        // objects stays for a later sweep.
        std::erase_if(unloaded, [](const auto& s) { return s->_objects.Empty(); });
    }
}

}  // namespace Engine::detail

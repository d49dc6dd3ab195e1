#pragma once
// The enabled components the renderer draws from, kept per runtime: each
// component adds itself when enabled and leaves when disabled, so a frame
// never searches the scenes.

#include <algorithm>
#include <vector>

namespace Engine {
class MeshRenderer;
class DirectionalLight;
class RenderEnvironment;
}  // namespace Engine

namespace Engine::Render {

struct RenderRegistry {
    std::vector<MeshRenderer*> meshes;
    std::vector<DirectionalLight*> lights;
    std::vector<RenderEnvironment*> environments;

    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
};

// The registry of the current runtime.
RenderRegistry& Registry();

}  // namespace Engine::Render

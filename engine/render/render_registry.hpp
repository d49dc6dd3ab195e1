#pragma once
// The enabled components the renderer draws from, kept per runtime: each
// component adds itself when enabled and leaves when disabled, so a frame
// never searches the scenes.

#include <algorithm>
#include <iterator>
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

    // A component is listed once, while enabled. The search starts at the
    // back, where the components enabled last are, and the order of the
    // others stays (it is their drawing order).
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        if (const auto found = std::find(list.rbegin(), list.rend(), item); found != list.rend()) {
            list.erase(std::next(found).base());
        }
    }
};

// The registry of the current runtime.
RenderRegistry& Registry();

}  // namespace Engine::Render

#pragma once
// The enabled components the renderer draws from, kept per runtime: each
// component adds itself when enabled and leaves when disabled, so a frame
// never searches the scenes.

#include <algorithm>
#include <cstddef>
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

    // A component is listed once, while enabled. The search starts where the
    // last one of its kind was taken out (an unloaded scene's components go
    // in the order they came, each found where the one before it was), then
    // goes on from the back, where the components enabled last are; the order
    // of the others stays (it is their drawing order).
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        static std::size_t lastTakenAt = 0;  // a guess only: checked before use
        if (lastTakenAt < list.size() && list[lastTakenAt] == item) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(lastTakenAt));
            return;
        }
        if (const auto found = std::find(list.rbegin(), list.rend(), item); found != list.rend()) {
            const auto at = std::next(found).base();
            lastTakenAt = static_cast<std::size_t>(at - list.begin());
            list.erase(at);
        }
    }
};

// The registry of the current runtime.
RenderRegistry& Registry();

}  // namespace Engine::Render

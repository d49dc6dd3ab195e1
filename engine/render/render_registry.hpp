#pragma once
// The enabled components the renderer draws from, kept per runtime: each
// component adds itself when enabled and leaves when disabled, so a frame
// never searches the scenes.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Engine {
class MeshRenderer;
class DirectionalLight;
class RenderEnvironment;
}  // namespace Engine

namespace Engine::Render {

// The components of one kind in the order they were enabled (their drawing
// order). A component taken out leaves a hole, closed all at once when the
// list is next read or when holes make up half of it: an unloaded level's
// hundreds of meshes then cost one pass, not one shift of the rest each.
template <class T>
class DrawList {
public:
    void Add(T* item) { _items.push_back(item); }

    // Takes `item` out if listed. It is looked for first just after where
    // the last one was taken out (an unloaded scene's components go in the
    // order they came), then from the back, where those enabled last are.
    void Remove(T* item) {
        std::size_t at = _items.size();
        if (_lastTakenAt + 1 < _items.size() && _items[_lastTakenAt + 1] == item) {
            at = _lastTakenAt + 1;
        } else if (const auto found = std::find(_items.rbegin(), _items.rend(), item);
                   found != _items.rend()) {
            at = static_cast<std::size_t>(_items.rend() - found) - 1;
        }
        if (at == _items.size()) {
            return;
        }
        _items[at] = nullptr;
        _lastTakenAt = at;
        if (++_holes * 2 > _items.size()) {
            Compact();
        }
    }

    // The listed components, in order.
    const std::vector<T*>& Items() {
        if (_holes > 0) {
            Compact();
        }
        return _items;
    }

private:
    void Compact() {
        std::erase(_items, nullptr);
        _holes = 0;
        _lastTakenAt = 0;
    }

    std::vector<T*> _items;
    std::size_t _holes = 0;
    std::size_t _lastTakenAt = 0;
};

struct RenderRegistry {
    DrawList<MeshRenderer> meshes;
    DrawList<DirectionalLight> lights;
    DrawList<RenderEnvironment> environments;
};

// The registry of the current runtime.
RenderRegistry& Registry();

}  // namespace Engine::Render

#pragma once
// The scene objects that one scene owns, in creation order. A destroyed
// object leaves its slot empty at once; the slots are compacted at the next
// sweep, when nothing walks them.

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

class Scene;
class SceneObject;

class ObjectStore {
public:
    explicit ObjectStore(Scene& owner);
    ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    Scene& Owner() const { return *_owner; }

    // Takes a new object of this store.
    SceneObject& Add(std::unique_ptr<SceneObject> object);
    // Moves an object and its descendants here from the stores they are in.
    void Adopt(SceneObject& root);
    // Gives up a destroyed object; its slot stays empty until Compact.
    std::unique_ptr<SceneObject> Release(SceneObject& object);
    // Drops the empty slots, if any (checked inline: the frame sweeps every
    // store several times, and almost always finds nothing to do).
    void Compact() {
        if (_needsCompact) {
            DropEmptySlots();
        }
    }
    // How many stores in the process have empty slots to drop: when none
    // has, a sweep need not visit the stores one by one to find that out.
    static std::size_t StoresToCompact() {
        return s_storesToCompact.load(std::memory_order_relaxed);
    }

    // Every slot, the empty ones among them.
    const std::vector<std::unique_ptr<SceneObject>>& Slots() const { return _objects; }
    bool Empty() const { return _objects.empty(); }

private:
    void DropEmptySlots();
    void MarkClean();

    static std::atomic<std::size_t> s_storesToCompact;

    Scene* _owner;
    bool _needsCompact = false;
    std::vector<std::unique_ptr<SceneObject>> _objects;
};

}  // namespace Engine

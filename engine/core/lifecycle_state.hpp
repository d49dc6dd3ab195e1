#pragma once
// Engine-internal: a runtime's lifecycle lists (a runtime service). The
// lifecycle (lifecycle.hpp) is the only code that changes them.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"

namespace Engine {
class Component;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Engine::detail {

struct LifecycleState {
    // Room for what a level's play destroys and walks in a frame, so that
    // play allocates nothing until it does more.
    LifecycleState() {
        constexpr std::size_t room = 256;
        pendingDestroy.reserve(room);
        pendingDestroySpare.reserve(room);
        graveyard.reserve(room);
        graveyardSpare.reserve(room);
        hierarchyWalk.reserve(room);
        objectsToCompact.reserve(room);
    }

    int batchDepth = 0;
    std::vector<Ref<Component>> batchQueue;
    std::vector<Component*> updateList;  // creation order; null slots are swept
    // By update slot: whether the component is live and started, so that the
    // update walk reads no component it will not call. Kept by the lifecycle
    // wherever either changes; a released slot is not running.
    std::vector<std::uint8_t> updateRunning;
    std::vector<Component*> startList;  // awaiting Start; null slots are swept
    bool updateListDirty = false;
    bool startListDirty = false;
    std::vector<Object*> pendingDestroy;                  // see Lifecycle::QueueDestroy
    std::vector<Object*> pendingDestroySpare;             // empty; keeps its room for the next list
    std::vector<std::unique_ptr<Object>> graveyard;       // destroyed, freed at the sweep
    std::vector<std::unique_ptr<Object>> graveyardSpare;  // empty, keeps its buffer
    std::vector<Transform*> hierarchyWalk;                // children an activation change walks
    std::vector<SceneObject*> objectsToCompact;           // had components removed
    // The subtrees being destroyed, one list per nested destroy (a destroy
    // hook may destroy another object), each keeping its room for the next.
    std::vector<std::vector<SceneObject*>> subtrees;
    std::size_t subtreeDepth = 0;

    // Whether Lifecycle::Sweep has anything to free or compact (the frame
    // sweeps several times and almost never does).
    bool NeedsSweep() const {
        return updateListDirty || startListDirty || !graveyard.empty() || !objectsToCompact.empty();
    }
};

}  // namespace Engine::detail

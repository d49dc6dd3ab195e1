#pragma once
// Engine-internal: the lifecycle state machine of components and objects,
// and the single place where the engine calls into user code (so that every
// error raised there is caught, logged and survived).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/lifecycle_state.hpp"
#include "engine/core/ref.hpp"

namespace Engine {
class Component;
class SceneObject;
class Collider;
class Object;
}  // namespace Engine

namespace Engine::detail {

enum class TriggerCall { Begin, Continue, End };

struct Lifecycle {
    // Calls into user code: depth-counted, errors written to the error log.
    static void Guarded(const std::function<void()>& call);
    static void CallHook(Component& c, void (Component::*hook)());
    // Whether `c` takes calls of this kind, as far as it can tell after it:
    // false once a component's base OnTriggerContinue ran, or while it is not
    // live (it can take calls again only after a LiveChanges() step).
    static bool CallTrigger(Component& c, TriggerCall kind, Collider& other);
    // A process-wide count of components becoming live (enabled on an active
    // object): what heard no continue call may hear one after it grew.
    static std::uint64_t LiveChanges() { return s_liveChanges; }

    static void Attached(Component& c);
    static void BringUp(Component& c);
    static void SetEnabled(Component& c, bool enabled);
    static void SetActive(SceneObject& o, bool active);
    static void UpdateHierarchy(SceneObject& o, bool parentActive);
    static void DestroyNow(Object& object);
    // The end-of-frame destroy list; a listed object is not freed before it
    // has been processed.
    static void QueueDestroy(Object& object);
    static void RunQueuedDestroys(LifecycleState& state);
    static void RunStart(Component& c);
    // Update of every live, started component, in creation order.
    static void RunUpdates(LifecycleState& state);
    // Frees destroyed objects and compacts the lists of `state`; the caller
    // makes sure that nothing walks them.
    static void Sweep(LifecycleState& state);
    // Frees destroyed objects only; cheap enough after every destroy.
    static void FreeDestroyed(LifecycleState& state);
    // The current runtime's lists.
    static LifecycleState& State();
    // Takes a component that was not brought up off the update list, and
    // puts it back at the end: a withheld component updates in the order it
    // comes up, as if it had been attached then.
    static void Unlist(Component& c);
    static void Relist(Component& c);

private:
    static inline std::uint64_t s_liveChanges = 0;
    // Appends `c` to the update list with its running flag; the one way in.
    static void ListForUpdate(LifecycleState& impl, Component& c);
    static void DestroyObjectNow(SceneObject& o);
    static void DestroyComponentNow(Component& c);
    static void Disable(Component& c);
};

// While alive, components attached to objects are not brought up; at its end
// every queued component gets OnCreate and OnEnable, in attach order. Scene
// loads and template instantiation use it so that a hierarchy is complete
// before its first callback.
//
// A hierarchy built over several frames (a scene load spread over frames)
// withholds the components each part queued and hands them all to the batch
// of its last part, so that they come up together, in attach order.
class LifecycleBatch {
public:
    LifecycleBatch();
    ~LifecycleBatch();
    LifecycleBatch(const LifecycleBatch&) = delete;
    LifecycleBatch& operator=(const LifecycleBatch&) = delete;

    // Takes the components queued since this batch opened out of the queue.
    std::vector<Ref<Component>> Withhold();
    // Queues components withheld earlier, after those queued so far.
    void BringUpWith(const std::vector<Ref<Component>>& withheld);

private:
    std::size_t _queuedBefore;
};

}  // namespace Engine::detail

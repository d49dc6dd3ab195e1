#pragma once
// Engine-internal: the lifecycle state machine of components and objects,
// and the single place where the engine calls into user code (so that every
// error raised there is caught, logged and survived).

#include <functional>

#include "engine/core/lifecycle_state.hpp"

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
    static void CallTrigger(Component& c, TriggerCall kind, Collider& other);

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

private:
    static void DestroyObjectNow(SceneObject& o);
    static void DestroyComponentNow(Component& c);
    static void Disable(Component& c);
};

// While alive, components attached to objects are not brought up; at its end
// every queued component gets OnCreate and OnEnable, in attach order. Scene
// loads and template instantiation use it so that a hierarchy is complete
// before its first callback.
class LifecycleBatch {
public:
    LifecycleBatch();
    ~LifecycleBatch();
    LifecycleBatch(const LifecycleBatch&) = delete;
    LifecycleBatch& operator=(const LifecycleBatch&) = delete;
};

}  // namespace Engine::detail

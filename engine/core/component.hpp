#pragma once
// Behaviour attached to a scene object. The engine calls the lifecycle hooks
// in this order: OnCreate (once, when the object is first active), OnEnable
// (each time it becomes active and enabled), Start (once, before its first
// Update), Update (every frame), OnDisable, OnDestroy. Errors raised by a hook
// are written to the error log and the frame goes on.

#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/routine/routine.hpp"
#include "engine/routine/routine_host.hpp"

namespace Engine {

class SceneObject;
class Transform;
class Collider;
class RoutineScheduler;
namespace detail {
struct Lifecycle;
}

class Component : public Object {
public:
    Component();
    ~Component() override;

    SceneObject& Owner() const { return *_owner; }
    Component* AsComponent() override { return this; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an active object, and its OnEnable has run.
    bool IsActiveAndEnabled() const { return _live; }
    bool HasStarted() const { return _started; }

    // Defined in scene_object.hpp.
    template <class T>
    T* GetComponent() const;

    // Runs the routine's first step now; later steps run in the frame's
    // routine phase. The routine ends when this component is destroyed or its
    // object deactivated, not when the component is disabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Trigger contacts, called by the physics system on both objects' components.
    // Continue comes every physics step: the base handler does nothing and,
    // when it runs, marks the component as taking no continue calls, so the
    // engine stops making them. An override never calls the base handler.
    virtual void OnTriggerBegin(Collider& /*other*/) {}
    virtual void OnTriggerContinue(Collider& /*other*/) { _takesTriggerContinue = false; }
    virtual void OnTriggerEnd(Collider& /*other*/) {}

    // Components that never need Update (such as Transform) opt out, which
    // keeps them off the frame's update list.
    bool _wantsUpdate = true;

private:
    friend class SceneObject;
    friend struct detail::Lifecycle;

    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _live = false;
    bool _started = false;
    bool _startQueued = false;
    bool _destroying = false;
    bool _takesTriggerContinue = true;  // cleared by the base OnTriggerContinue
    RoutineHost _routines;              // what the scheduler counts of this component's routines
    std::int32_t _updateSlot = -1;
    std::int32_t _startSlot = -1;
};

}  // namespace Engine

// Components are used with their objects: bring SceneObject and Transform in
// too (transform.hpp includes this file itself, and then scene_object.hpp).
#ifndef ENGINE_DEFINING_TRANSFORM
#include "engine/core/scene_object.hpp"
#endif

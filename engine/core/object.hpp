#pragma once
// Base of everything the engine owns and hands out: scene objects, components
// and assets. An object is alive until it is destroyed; Ref<T> handles read as
// absent from then on, even while the memory is still waiting to be freed.

#include <memory>
#include <string>

namespace Engine {

class SceneObject;
class Component;

namespace detail {
struct Lifecycle;
// Shared between an object and its handles; outlives the object.
struct Liveness {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    explicit Object(std::string name = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Unique within the process, never reused.
    int InstanceId() const { return _instanceId; }
    bool IsAlive() const { return !_dead; }

    // The token that Ref<T> watches; created on first request.
    const std::shared_ptr<detail::Liveness>& LivenessToken() const;

    // Objects constructed and not yet destroyed, in the whole process: the
    // figure a long run watches to see that what a level makes goes away
    // with it. A plain counter, as objects are made on the main thread only.
    static long long LiveCount() { return s_liveCount; }

    // Cheap downcasts for the engine's own object kinds.
    virtual SceneObject* AsSceneObject() { return nullptr; }
    virtual Component* AsComponent() { return nullptr; }

protected:
    // Makes every handle to this object read as absent.
    void MarkDead();

private:
    friend struct detail::Lifecycle;

    static inline long long s_liveCount = 0;

    std::string _name;
    int _instanceId;
    bool _dead = false;
    bool _destroyQueued = false;  // waits in the end-of-frame destroy list
    mutable std::shared_ptr<detail::Liveness> _liveness;
};

}  // namespace Engine

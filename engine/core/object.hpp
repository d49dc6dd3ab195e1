#pragma once
// Base of everything the engine owns and hands out: scene objects, components
// and assets. An object is alive until it is destroyed; Ref<T> handles read as
// absent from then on, even while the memory is still waiting to be freed.

#include <memory>
#include <string>

namespace Engine {

namespace detail {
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

protected:
    // Makes every handle to this object read as absent.
    void MarkDead();

private:
    std::string _name;
    int _instanceId;
    bool _dead = false;
    mutable std::shared_ptr<detail::Liveness> _liveness;
};

}  // namespace Engine

#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
// World values are derived from the parent chain on request.

#include <cstdint>
#include <vector>

#define ENGINE_DEFINING_TRANSFORM
#include "engine/core/component.hpp"
#undef ENGINE_DEFINING_TRANSFORM
#include "engine/math/quat.hpp"
#include "engine/math/vec.hpp"

namespace Engine {

class Transform final : public Component {
public:
    Transform();

    Transform* Parent() const { return _parent; }
    // Moves this object under `parent` (null: to the scene's root), appended
    // after the parent's other children. With keepWorldPose the object stays
    // where it is in the world; otherwise its local values are kept.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    // Makes room for `count` children, so that parenting as many in play
    // allocates nothing.
    void ReserveChildren(std::size_t count) { _children.reserve(count); }
    Transform& Child(int index) const { return *_children.at(index); }
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p) {
        _localPosition = p;
        Touch();
    }
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat q) {
        _localRotation = q;
        Touch();
    }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) {
        _localScale = s;
        Touch();
    }
    Vec3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    // Product of the scales up the chain (exact when no parent is both rotated
    // and non-uniformly scaled).
    Vec3 LossyScale() const;
    void SetPositionAndRotation(Vec3 position, Quat rotation);

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }
    void Translate(Vec3 delta, CoordinateSpace space = CoordinateSpace::Self);

    // Change stamps let caches (physics, UI) skip unchanged transforms. Every
    // change of the local pose or of the parent takes a new, higher value
    // from one process-wide clock, so the world pose is unchanged since a
    // stamp was read while WorldChangeStamp() is not above it.
    std::uint64_t ChangeStamp() const { return _changeStamp; }
    // The highest change stamp of this transform and its ancestors.
    std::uint64_t WorldChangeStamp() const;

private:
    friend struct detail::Lifecycle;

    // The parent and the stamp side by side: WorldChangeStamp (read for
    // every collider at every physics step) walks them together.
    Transform* _parent = nullptr;
    std::uint64_t _changeStamp = 0;
    std::vector<Transform*> _children;
    Vec3 _localPosition{};
    Quat _localRotation{};
    Vec3 _localScale = Vec3::One();

    void Touch() { _changeStamp = ++s_changeClock; }
    static inline std::uint64_t s_changeClock = 0;

    // The world pose of a parented transform, worked out from the parent's
    // as Position, Rotation and LossyScale define it, and kept while the
    // transform's WorldChangeStamp() stays the one it was worked out at:
    // every writer of a local value or a parent link takes a new stamp.
    struct WorldPose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const WorldPose& World() const;
    mutable WorldPose _world{};
    mutable std::uint64_t _worldStamp = 0;
    mutable const Transform* _worldParent = nullptr;  // the parent it was worked out under
};

}  // namespace Engine

#include "engine/core/scene_object.hpp"

/*
 * Keeps the parent links between transforms and converts poses between local and world space. Only
 * local values are stored as truth; World() derives the world pose by recursing up the parents and
 * caches it against the highest change stamp in the chain. Setters for world values convert
 * through the parent and then call Touch, which makes the cached poses below stale without
 * visiting them. SetParent also moves the subtree to the new parent's store and refreshes its
 * active state.
 */
#include "engine/core/transform.hpp"

#include <algorithm>

#include "engine/core/lifecycle.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/runtime/log.hpp"

namespace Engine {

Transform::Transform() {
    _wantsUpdate = false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent != nullptr) {
        t = t->_parent;
    }
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == _parent) {
        return;
    }
    // IsChildOf counts a transform as its own child, so this refuses parenting to itself as well.
    // A loop would make every walk up the chain endless.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Log::Error("Cannot make a transform a child of its own descendant.");
        return;
    }
    // Read before the links change, because afterwards these calls would answer for the new
    // parent.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();
    if (_parent != nullptr) {
        std::erase(_parent->_children, this);
    }
    _parent = parent;
    Touch();
    if (parent != nullptr) {
        parent->_children.push_back(this);
        // A parent in another scene takes the object over together with its descendants.
        if (parent->Owner()._store != Owner()._store) {
            parent->Owner()._store->Adopt(Owner());
        }
    }
    if (keepWorldPose) {
        // Needs the new link in place, since both setters convert through _parent.
        SetPositionAndRotation(worldPosition, worldRotation);
        const Vec3 parentScale = parent != nullptr ? parent->LossyScale() : Vec3::One();
        // A world scale of 6 under a parent scale of 2 becomes a local 3; under a parent scale of
        // 0 it stays 6, as no local value could restore it.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        _localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
        Touch();
    }
    detail::Lifecycle::UpdateHierarchy(Owner(),
                                       parent == nullptr || parent->Owner().ActiveInHierarchy());
}

// Call only with a parent set, as Position, Rotation and LossyScale check first. _worldParent
// starts null, so the first call always computes.
const Transform::WorldPose& Transform::World() const {
    const std::uint64_t stamp = WorldChangeStamp();
    if (_worldParent != _parent || _worldStamp != stamp) {
        // The same terms as the parent's TransformPoint, Rotation and
        // LossyScale would give.
        const Vec3 parentPosition = _parent->Position();
        const Quat parentRotation = _parent->Rotation();
        const Vec3 parentScale = _parent->LossyScale();
        _world.position = parentPosition + parentRotation * Scale(parentScale, _localPosition);
        _world.rotation = parentRotation * _localRotation;
        _world.scale = Scale(parentScale, _localScale);
        _worldStamp = stamp;
        _worldParent = _parent;
    }
    return _world;
}

Vec3 Transform::Position() const {
    return _parent != nullptr ? World().position : _localPosition;
}

void Transform::SetPosition(Vec3 world) {
    _localPosition = _parent != nullptr ? _parent->InverseTransformPoint(world) : world;
    Touch();
}

Quat Transform::Rotation() const {
    return _parent != nullptr ? World().rotation : _localRotation;
}

void Transform::SetRotation(Quat world) {
    _localRotation =
        _parent != nullptr ? (_parent->Rotation().Inverse() * world).Normalized() : world;
    Touch();
}

std::uint64_t Transform::WorldChangeStamp() const {
    std::uint64_t stamp = _changeStamp;
    for (const Transform* t = _parent; t != nullptr; t = t->_parent) {
        // With own stamp 5, parent 9 and grandparent 7 the result is 9, so a change to any
        // ancestor shows up here.
        stamp = std::max(stamp, t->_changeStamp);
    }
    return stamp;
}

Vec3 Transform::LossyScale() const {
    return _parent != nullptr ? World().scale : _localScale;
}

void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Position() + Rotation() * Scale(LossyScale(), local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec3 scale = LossyScale();
    const Vec3 v = Rotation().Inverse() * (world - Position());
    // An axis scaled to 0 has no inverse and yields 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(v.x, scale.x), safeDiv(v.y, scale.y), safeDiv(v.z, scale.z)};
}

void Transform::Translate(Vec3 delta, CoordinateSpace space) {
    if (space == CoordinateSpace::Self) {
        // The delta is turned by the rotation but not scaled, so its length is in world units.
        SetPosition(Position() + TransformDirection(delta));
    } else {
        SetPosition(Position() + delta);
    }
}

}  // namespace Engine

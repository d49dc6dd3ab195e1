#pragma once
// Engine-internal: a transform's world position, rotation and scale in one
// walk up its parents. The values are those of Position(), Rotation() and
// LossyScale(), computed the same way, but each of those walks the parents
// again at every level.

#include "engine/core/transform.hpp"

namespace Engine::detail {

struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

inline WorldPose WorldPoseOf(const Transform& t) {
    const Transform* parent = t.Parent();
    if (parent == nullptr) {
        return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    }
    const WorldPose p = WorldPoseOf(*parent);
    return {p.position + p.rotation * Scale(p.scale, t.LocalPosition()),
            p.rotation * t.LocalRotation(), Scale(p.scale, t.LocalScale())};
}

}  // namespace Engine::detail

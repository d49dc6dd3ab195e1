#pragma once
// Engine-internal: world poses of the transforms read while a step syncs the
// scene, kept so that colliders and bodies under one parent share the walk
// up their common ancestors (a cart's walls and the toys it carries reach
// the cart's pose once, not once each). The poses are those of WorldPoseOf,
// bit for bit. Valid only while no transform changes: Clear() before every
// sync.

#include <array>
#include <cstdint>

#include "engine/physics/detail/world_pose.hpp"

namespace Engine::detail {

class PoseCache {
public:
    void Clear() { ++_generation; }

    WorldPose Of(const Transform& t) {
        const Transform* parent = t.Parent();
        if (parent == nullptr) {
            return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
        }
        Slot& slot = _slots[SlotOf(&t)];
        if (slot.transform == &t && slot.generation == _generation) {
            return slot.pose;
        }
        // A root parent's pose is its local one, read here without a call.
        const WorldPose p =
            parent->Parent() == nullptr
                ? WorldPose{parent->LocalPosition(), parent->LocalRotation(), parent->LocalScale()}
                : Of(*parent);
        // As WorldPoseOf composes it.
        const WorldPose pose{p.position + p.rotation * Scale(p.scale, t.LocalPosition()),
                             p.rotation * t.LocalRotation(), Scale(p.scale, t.LocalScale())};
        slot = {&t, _generation, pose};
        return pose;
    }

private:
    struct Slot {
        const Transform* transform = nullptr;
        std::uint64_t generation = 0;
        WorldPose pose{};
    };
    static constexpr int SlotBits = 6;

    static std::size_t SlotOf(const Transform* t) {
        return static_cast<std::size_t>(
            (reinterpret_cast<std::uintptr_t>(t) * 0x9E3779B97F4A7C15ull) >> (64 - SlotBits));
    }

    // Direct-mapped: a slot taken by another transform only costs a walk.
    std::array<Slot, std::size_t{1} << SlotBits> _slots{};
    std::uint64_t _generation = 1;
};

}  // namespace Engine::detail

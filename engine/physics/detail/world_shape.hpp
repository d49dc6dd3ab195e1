#pragma once
// Engine-internal: a collider's shape in world space, as the broadphase and
// the narrowphase see it.

#include <algorithm>
#include <cstdint>

#include "engine/math/vec.hpp"

namespace Engine::detail {

struct Aabb {
    Vec3 min{};
    Vec3 max{};

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
};

struct WorldShape {
    enum class Kind : std::uint8_t { Box, Sphere };
    Kind kind = Kind::Box;
    Vec3 center{};
    // The centre less the position of the pose it was worked out for, kept
    // so that a shape that only moved is placed again by one addition.
    Vec3 offset{};
    // Box: unit axes in world space and half extents along them.
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 half{};
    // Sphere radius.
    float radius = 0.0f;

    float HalfAlong(int i) const { return i == 0 ? half.x : (i == 1 ? half.y : half.z); }

    // Half the size of the bounds along each world axis.
    Vec3 Extent() const {
        if (kind == Kind::Sphere) {
            return {radius, radius, radius};
        }
        auto extent = [&](int c) {
            auto comp = [c](Vec3 v) { return c == 0 ? v.x : (c == 1 ? v.y : v.z); };
            return std::fabs(comp(axis[0])) * half.x + std::fabs(comp(axis[1])) * half.y +
                   std::fabs(comp(axis[2])) * half.z;
        };
        return {extent(0), extent(1), extent(2)};
    }
    Aabb Bounds() const { return BoundsWith(Extent()); }
    Aabb BoundsWith(Vec3 extent) const { return {center - extent, center + extent}; }
};

}  // namespace Engine::detail

#pragma once
// Engine-internal: exact overlap tests and contact manifolds between two
// world shapes (oriented boxes and spheres).

#include "engine/physics/detail/world_shape.hpp"

namespace Engine::detail {

struct ContactPoint {
    Vec3 position{};
    // Penetration along the normal: positive when overlapping, negative for a
    // gap smaller than the margin given to Collide.
    float depth = 0.0f;
};

// Up to four contact points sharing one normal, which points from the first
// shape towards the second.
struct Manifold {
    Vec3 normal{};
    int count = 0;
    ContactPoint points[4];
};

// Whether the shapes touch or overlap (trigger tests).
bool Overlaps(const WorldShape& a, const WorldShape& b);
// Fills `out` and returns true when the shapes overlap or are closer than
// `margin` (speculative contacts keep resting bodies steady).
bool Collide(const WorldShape& a, const WorldShape& b, Manifold& out, float margin = 0.0f);

}  // namespace Engine::detail

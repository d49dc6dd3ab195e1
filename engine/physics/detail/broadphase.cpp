// Touching pairs: moving colliders against the resting ones near them
// (statics and still kinematic colliders, found in the grid) and against
// each other (sort and sweep), then the narrowphase's contacts for each pair
// that may touch.

#include "engine/physics/detail/world_impl.hpp"

#include <algorithm>

namespace Engine {

using detail::Grow;
using detail::IsMovingFast;
using detail::PairKey;
using namespace detail::tuning;

// Finds the statics near a moving collider again (see NeighboursOf), for a
// neighbourhood reaching ahead by as far as it went since the last lookup.
const std::vector<int>& PhysicsWorld::Impl::LookUpNeighbours(ColliderEntry& e) {
    e.neighbourhood = Grow(e.bounds, kNeighbourhood);
    if (e.neighboursVersion != 0) {
        const Vec3 went = e.bounds.min - e.lookedUpAt;
        auto ahead = [](float d, float& low, float& high) {
            const float reach = std::min(std::fabs(d), kNeighbourhoodAhead);
            (d < 0.0f ? low : high) += d < 0.0f ? -reach : reach;
        };
        ahead(went.x, e.neighbourhood.min.x, e.neighbourhood.max.x);
        ahead(went.y, e.neighbourhood.min.y, e.neighbourhood.max.y);
        ahead(went.z, e.neighbourhood.min.z, e.neighbourhood.max.z);
    }
    e.lookedUpAt = e.bounds.min;
    e.neighboursVersion = staticsVersion;
    e.neighbours.clear();
    const std::uint32_t mark = ++queryMark;
    grid.Query(e.neighbourhood, [&](int s) {
        ColliderEntry& st = colliders[static_cast<std::size_t>(s)];
        if (st.mark != mark) {
            st.mark = mark;
            if (st.bounds.Overlaps(e.neighbourhood)) {
                e.neighbours.push_back(s);
            }
        }
    });
    for (int s : large) {
        if (colliders[static_cast<std::size_t>(s)].bounds.Overlaps(e.neighbourhood)) {
            e.neighbours.push_back(s);
        }
    }
    return e.neighbours;
}

void PhysicsWorld::Impl::Broadphase(float dt) {
    // Moving colliders against the statics near them.
    for (int m : moving) {
        ColliderEntry& e = colliders[static_cast<std::size_t>(m)];
        for (int s : NeighboursOf(e)) {
            if (colliders[static_cast<std::size_t>(s)].bounds.Overlaps(e.bounds)) {
                HandlePair(m, s, dt);
            }
        }
    }
    // Moving colliders against each other: sort and sweep on x.
    if (sweepOrderOf != movingChanges) {
        sweepOrder = moving;
        sweepOrderOf = movingChanges;
    }
    // Insertion sort: nearly in order already.
    auto before = [&](int x, int y) {
        const float ax = colliders[static_cast<std::size_t>(x)].bounds.min.x;
        const float bx = colliders[static_cast<std::size_t>(y)].bounds.min.x;
        return ax < bx || (ax == bx && x < y);
    };
    for (std::size_t i = 1; i < sweepOrder.size(); ++i) {
        const int slot = sweepOrder[i];
        std::size_t k = i;
        for (; k > 0 && before(slot, sweepOrder[k - 1]); --k) {
            sweepOrder[k] = sweepOrder[k - 1];
        }
        sweepOrder[k] = slot;
    }
    for (std::size_t i = 0; i < sweepOrder.size(); ++i) {
        const ColliderEntry& e = colliders[static_cast<std::size_t>(sweepOrder[i])];
        for (std::size_t j = i + 1; j < sweepOrder.size(); ++j) {
            const ColliderEntry& o = colliders[static_cast<std::size_t>(sweepOrder[j])];
            if (o.bounds.min.x > e.bounds.max.x) {
                break;
            }
            // Colliders of one body never meet; two statics have no body.
            if (e.body != o.body && e.bounds.Overlaps(o.bounds)) {
                HandlePair(sweepOrder[i], sweepOrder[j], dt);
            }
        }
    }
}

void PhysicsWorld::Impl::HandlePair(int sa, int sb, float dt) {
    ColliderEntry& a = colliders[static_cast<std::size_t>(sa)];
    ColliderEntry& b = colliders[static_cast<std::size_t>(sb)];
    if (a.body == b.body) {
        return;  // same body, or both static
    }
    if (a.fields.isTrigger || b.fields.isTrigger) {
        if (detail::Overlaps(a.shape, b.shape)) {
            NoteTrigger(a, b);
        }
        return;
    }
    BodyEntry* ba = a.body >= 0 ? &bodies[static_cast<std::size_t>(a.body)] : nullptr;
    BodyEntry* bb = b.body >= 0 ? &bodies[static_cast<std::size_t>(b.body)] : nullptr;
    const bool dynA = ba != nullptr && ba->dynamic;
    const bool dynB = bb != nullptr && bb->dynamic;
    if (!dynA && !dynB) {
        return;
    }
    const bool awakeA = ba != nullptr && ba->Awake();
    const bool awakeB = bb != nullptr && bb->Awake();
    // Does the other side disturb a sleeping body (`self`)?
    auto disturbs = [&](const BodyEntry& self, const BodyEntry* other,
                        const ColliderEntry& otherCollider, bool awake) {
        if (self.carrier >= 0 && otherCollider.body == self.carrier) {
            return false;  // they move together
        }
        if (self.carried && (other == nullptr || other->carrier != self.carrier)) {
            return true;  // carried into something that does not move with it
        }
        if (other == nullptr) {
            return otherCollider.movedThisStep;
        }
        // Judged by the velocity the step started with: the working one
        // already holds this step's gravity.
        return other->dynamic
                   ? (awake && IsMovingFast(other->body->_velocity, other->body->_angularVelocity))
                   : other->moved;
    };
    if (!awakeA && !awakeB) {
        const bool wakeA = dynA && disturbs(*ba, bb, b, awakeB);
        const bool wakeB = dynB && disturbs(*bb, ba, a, awakeA);
        if (!wakeA && !wakeB) {
            return;
        }
    }
    Manifold m;
    if (!detail::Collide(a.shape, b.shape, m, kContactMargin)) {
        return;
    }
    if (dynA && !awakeA && disturbs(*ba, bb, b, awakeB)) {
        WakeBody(*ba);
    }
    if (dynB && !awakeB && disturbs(*bb, ba, a, awakeA)) {
        WakeBody(*bb);
    }
    AddConstraint(a, b, m, dt);
}
}  // namespace Engine

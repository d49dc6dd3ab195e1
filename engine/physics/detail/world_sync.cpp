// Registration of colliders and bodies, and the start of a step: the poses
// of bodies whose transforms were set, and the colliders that moved or
// changed (a settled static costs one look at its stamp and its fields).

#include "engine/physics/detail/world_impl.hpp"

#include <algorithm>

namespace Engine {

using detail::BitDifference;
using detail::Grow;
using detail::IsMovingFast;
using detail::PairKey;
using namespace detail::tuning;

namespace {

// Angular velocity that turns `from` into `to` in dt.
Vec3 AngularVelocityBetween(Quat from, Quat to, float dt) {
    Quat d = to * from.Inverse();
    if (d.w < 0.0f) {
        d = {-d.x, -d.y, -d.z, -d.w};
    }
    const float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (s < 1e-7f) {
        return {};
    }
    const float angle = 2.0f * std::atan2(s, d.w);
    return Vec3{d.x, d.y, d.z} * (angle / (s * dt));
}

}  // namespace

detail::ShapeFields PhysicsWorld::Impl::FieldsOf(const ColliderEntry& e) {
    const Collider& c = *e.collider;
    ShapeFields f{c.center, {}, c.isTrigger};
    if (e.kind == ShapeKind::Box) {
        f.size = e.Box().size;
    } else if (e.kind == ShapeKind::Sphere) {
        f.size = {e.Sphere().radius, 0, 0};
    }
    return f;
}

namespace {
constexpr std::size_t kBodyRoom = 64;
constexpr std::size_t kColliderRoom = 256;
constexpr std::size_t kContactRoom = 256;
constexpr std::size_t kNeighbourRoom = 16;
}  // namespace

void PhysicsWorld::Impl::MakeRoom() {
    freeColliders.reserve(kColliderRoom);
    freeBodies.reserve(kBodyRoom);
    moving.reserve(kColliderRoom);
    constraints.reserve(kContactRoom);
    previous.reserve(kContactRoom);
    previousKeys.reserve(kContactRoom);
    solverBodies.reserve(kBodyRoom + 1);
    solverSlots.reserve(kBodyRoom);
    islands.reserve(kBodyRoom);
    islandStill.reserve(kBodyRoom);
    triggers.reserve(kContactRoom);
    events.reserve(kContactRoom);
    triggerIndex.Reserve(kContactRoom);
    // The lists of the components a trigger call reaches, for a few nested
    // calls.
    notifyLists.resize(4);
    for (auto& list : notifyLists) {
        list.reserve(kNeighbourRoom);
    }
}

void PhysicsWorld::Impl::AddCollider(Collider& c) {
    if (c._slot >= 0) {
        return;
    }
    int slot;
    if (!freeColliders.empty()) {
        slot = freeColliders.back();
        freeColliders.pop_back();
    } else {
        slot = static_cast<int>(colliders.size());
        colliders.emplace_back().neighbours.reserve(kNeighbourRoom);
    }
    ColliderEntry& e = colliders[static_cast<std::size_t>(slot)];
    ResetEntry(e);
    e.collider = &c;
    e.kind = dynamic_cast<const BoxCollider*>(&c) != nullptr      ? ShapeKind::Box
             : dynamic_cast<const SphereCollider*>(&c) != nullptr ? ShapeKind::Sphere
                                                                  : ShapeKind::Other;
    e.transform = &c.GetTransform();
    e.id = c.InstanceId();
    c._slot = slot;
    ++colliderCount;
}

void PhysicsWorld::Impl::ResetEntry(ColliderEntry& e) {
    // The neighbour list's buffer stays with the slot: the colliders of the
    // next level reuse the slots of the last, and a steady frame allocates
    // nothing.
    std::vector<int> neighbours = std::move(e.neighbours);
    neighbours.clear();
    e = ColliderEntry{};
    e.neighbours = std::move(neighbours);
}

void PhysicsWorld::Impl::Unplace(int slot) {
    ColliderEntry& e = colliders[static_cast<std::size_t>(slot)];
    switch (e.place) {
        case Place::Grid:
            grid.Remove(slot, e.gridBounds);
            ++staticsVersion;
            break;
        case Place::Large:
            std::erase(large, slot);
            ++staticsVersion;
            break;
        case Place::Moving:
            std::erase(moving, slot);
            ++movingChanges;
            break;
        case Place::None:
            break;
    }
    e.place = Place::None;
}

void PhysicsWorld::Impl::PlaceStatic(int slot) {
    ColliderEntry& e = colliders[static_cast<std::size_t>(slot)];
    e.gridBounds = e.bounds;
    ++staticsVersion;
    if (grid.Insert(slot, e.gridBounds)) {
        e.place = Place::Grid;
    } else {
        large.push_back(slot);
        e.place = Place::Large;
    }
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
    const int slot = c._slot;
    if (slot < 0) {
        return;
    }
    Unplace(slot);
    ColliderEntry& e = colliders[static_cast<std::size_t>(slot)];
    if (e.body >= 0) {
        bodies[static_cast<std::size_t>(e.body)].massDirty = true;
    }
    if (e.synced && !e.fields.isTrigger) {
        WakeBodiesNear(e.bounds);
    }
    ResetEntry(e);
    freeColliders.push_back(slot);
    c._slot = -1;
    --colliderCount;
    EndContactsOf(c);
}

void PhysicsWorld::Impl::AddBody(Rigidbody& b) {
    if (b._slot >= 0) {
        return;
    }
    int slot;
    if (!freeBodies.empty()) {
        slot = freeBodies.back();
        freeBodies.pop_back();
    } else {
        slot = static_cast<int>(bodies.size());
        bodies.emplace_back();
    }
    BodyEntry& e = bodies[static_cast<std::size_t>(slot)];
    e = BodyEntry{};
    e.body = &b;
    e.transform = &b.GetTransform();
    b._slot = slot;
    b._sleeping = false;
    ++bodyCount;
    ++bodyEpoch;
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& b) {
    const int slot = b._slot;
    if (slot < 0) {
        return;
    }
    bodies[static_cast<std::size_t>(slot)] = BodyEntry{};
    freeBodies.push_back(slot);
    b._slot = -1;
    --bodyCount;
    ++bodyEpoch;
    // Colliders of this body become static (or join another body) at the
    // next step; until then none may point at the freed slot.
    for (ColliderEntry& e : colliders) {
        if (e.body == slot) {
            e.body = -1;
            e.synced = false;
        }
    }
}

void PhysicsWorld::Impl::SyncBodies(float dt) {
    for (BodyEntry& b : bodies) {
        if (b.body == nullptr) {
            continue;
        }
        Rigidbody& rb = *b.body;
        const bool dynamic = !rb.isKinematic;
        if (dynamic != b.dynamic) {
            b.dynamic = dynamic;
            b.massDirty = true;
            rb._sleeping = false;
            b.sleepTimer = 0.0f;
            // Its colliders are looked at again: those of a kinematic body
            // that stood still rest in the grid, a dynamic body's never do.
            ++bodyEpoch;
        }
        if (b.asleep) {
            if (rb._sleeping &&
                (rb.useGravity != b.sleptWithGravity ||
                 (rb.useGravity && detail::BitDifference(world.gravity, b.sleptGravity) != 0))) {
                rb._sleeping = false;  // what pulls it changed
            }
            if (!rb._sleeping) {
                // Woken (here, by a force or a velocity, or from outside): it
                // must stay still for a whole while again before it sleeps.
                b.asleep = false;
                b.sleepTimer = 0.0f;
            }
        }
        const std::uint64_t stamp = WorldChangeStampOf(b.transform);
        b.moved = false;
        if (b.dynamic) {
            FindCarrier(b);
        }
        b.carried = false;
        if (!b.synced || stamp != b.writtenStamp) {
            const detail::WorldPose pose = poses.Of(*b.transform);
            const Vec3 origin = pose.position;
            const Quat rotation = pose.rotation;
            if (b.synced && !b.dynamic) {
                b.v = (origin - b.origin) / dt;
                b.w = AngularVelocityBetween(b.rotation, rotation, dt);
                b.moved = true;
            }
            // A dynamic body whose own transform is as the world wrote it
            // was carried by a parent that moved: it keeps its velocity and
            // its sleep. One whose transform was set was teleported.
            b.carried = b.synced && b.transform->ChangeStamp() == b.ownStamp;
            if (b.synced && b.dynamic && !b.carried) {
                rb._sleeping = false;  // teleported
                b.sleepTimer = 0.0f;
            }
            b.origin = origin;
            b.rotation = rotation;
            b.synced = true;
            b.writtenStamp = stamp;
            b.ownStamp = b.transform->ChangeStamp();
        }
        if (!b.dynamic) {
            if (!b.moved) {
                b.v = {};
                b.w = {};
            }
        } else {
            b.v = rb._velocity;
            b.w = rb._angularVelocity;
        }
    }
}

void PhysicsWorld::Impl::FindCarrier(BodyEntry& b) {
    const Transform* parent = b.transform->Parent();
    const std::uint64_t ancestry = AncestryOf(parent);
    if (ancestry == b.carrierAncestry && b.carrierEpoch == bodyEpoch) {
        return;
    }
    b.carrierAncestry = ancestry;
    b.carrierEpoch = bodyEpoch;
    b.carrier = -1;
    for (const Transform* t = parent; t != nullptr; t = t->Parent()) {
        if (const Rigidbody* rb = t->Owner().GetComponent<Rigidbody>();
            rb != nullptr && rb->_slot >= 0) {
            b.carrier = rb->_slot;
            return;
        }
    }
}

void PhysicsWorld::Impl::WakeBodiesNear(const Aabb& bounds) {
    const Aabb near = Grow(bounds, kContactMargin);
    for (int m : moving) {
        const ColliderEntry& e = colliders[static_cast<std::size_t>(m)];
        if (e.body < 0 || !e.bounds.Overlaps(near)) {
            continue;
        }
        BodyEntry& b = bodies[static_cast<std::size_t>(e.body)];
        if (b.dynamic && b.body->_sleeping) {
            b.body->_sleeping = false;
            b.asleep = false;
            b.sleepTimer = 0.0f;
        }
    }
}

int PhysicsWorld::Impl::ResolveBody(const Collider& c) const {
    const Rigidbody* rb = c.AttachedRigidbody();
    return rb != nullptr ? rb->_slot : -1;
}

void PhysicsWorld::Impl::SyncColliders() {
    const int count = static_cast<int>(colliders.size());
    for (int slot = 0; slot < count; ++slot) {
        ColliderEntry& e = colliders[static_cast<std::size_t>(slot)];
        if (e.collider == nullptr) {
            continue;
        }
        const Collider& c = *e.collider;
        const std::uint64_t stamp = WorldChangeStampOf(e.transform);
        if ((e.place == Place::Grid || e.place == Place::Large) &&
            ((e.bodyEpoch ^ bodyEpoch) | (stamp ^ e.stamp) | FieldDifference(e, e.fields)) == 0) {
            // A settled static that did not move, change or come under a body.
            e.movedThisStep = false;
            continue;
        }
        const bool firstSync = !e.synced;
        const bool fieldsChanged = FieldDifference(e, e.fields) != 0;
        const bool changed = firstSync || stamp != e.stamp || fieldsChanged;
        std::uint64_t ancestry = e.ancestry;
        if (!firstSync && e.bodyEpoch == bodyEpoch && stamp != e.stamp) {
            ancestry = AncestryOf(e.transform);
        }
        bool bodyChanged = false;
        if (firstSync || e.bodyEpoch != bodyEpoch || ancestry != e.ancestry) {
            const int body = ResolveBody(c);
            e.ancestry = AncestryOf(e.transform);
            if (body != e.body || firstSync) {
                bodyChanged = true;
                if (e.body >= 0) {
                    bodies[static_cast<std::size_t>(e.body)].massDirty = true;
                }
                if (body >= 0) {
                    bodies[static_cast<std::size_t>(body)].massDirty = true;
                }
                e.body = body;
            }
            e.bodyEpoch = bodyEpoch;
        }
        e.movedThisStep = changed && !firstSync;
        if (e.movedThisStep && e.body < 0 && e.place != Place::Moving && !e.fields.isTrigger) {
            // A settled static starts to move or change: bodies asleep on it
            // may lose their support.
            WakeBodiesNear(e.bounds);
        }
        if (changed) {
            const detail::WorldPose pose = poses.Of(*e.transform);
            if (!firstSync && !fieldsChanged && e.kind != ShapeKind::Other &&
                (BitDifference(pose.rotation, e.shapeRotation) |
                 BitDifference(pose.scale, e.shapeScale)) == 0) {
                // Only moved (a cart's walls, the toys it carries): the axes,
                // the offset and the extent stand, the same terms as ShapeAt.
                e.shape.center = pose.position + e.shape.offset;
            } else {
                c.ShapeAt(pose, e.shape);
                e.shapeRotation = pose.rotation;
                e.shapeScale = pose.scale;
                e.shapeExtent = e.shape.Extent();
            }
            e.bounds = Grow(e.shape.BoundsWith(e.shapeExtent), kAabbMargin);
            e.stamp = stamp;
            if (firstSync || fieldsChanged) {
                e.fields = FieldsOf(e);
            }
            e.synced = true;
        }
        if (e.body >= 0) {
            // A dynamic body's colliders are always swept; a kinematic
            // body's rest in the grid once they stood still a while, like
            // statics, and are swept again as soon as they move or change.
            if (changed || bodyChanged || bodies[static_cast<std::size_t>(e.body)].dynamic) {
                MakeMoving(slot);
                e.stillSteps = 0;
            } else if (e.place == Place::Moving && ++e.stillSteps > kStaticSettleSteps) {
                Unplace(slot);
                PlaceStatic(slot);
            }
            continue;
        }
        // Static collider.
        if (e.place == Place::None || firstSync) {
            Unplace(slot);
            PlaceStatic(slot);
        } else if (changed) {
            MakeMoving(slot);
            e.stillSteps = 0;
        } else if (e.place == Place::Moving && ++e.stillSteps > kStaticSettleSteps) {
            Unplace(slot);
            PlaceStatic(slot);
        }
    }
}

void PhysicsWorld::Impl::MakeMoving(int slot) {
    ColliderEntry& e = colliders[static_cast<std::size_t>(slot)];
    if (e.place != Place::Moving) {
        Unplace(slot);
        moving.push_back(slot);
        ++movingChanges;
        e.place = Place::Moving;
    }
}
}  // namespace Engine

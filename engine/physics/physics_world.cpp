#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/lifecycle.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/detail/mat3.hpp"
#include "engine/physics/detail/narrowphase.hpp"
#include "engine/physics/detail/packed.hpp"
#include "engine/physics/detail/static_grid.hpp"
#include "engine/physics/detail/world_pose.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/runtime/application.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/runtime/service_system.hpp"
#include "engine/runtime/time.hpp"

namespace Engine {

using detail::Aabb;
using detail::Manifold;
using detail::Mat3;
using detail::Packed;
using detail::WorldShape;

namespace {

// Tuning. Lengths in world units, speeds in units per second.
constexpr float kSlop = 0.005f;           // penetration left alone, keeps contacts alive
constexpr float kBaumgarte = 0.2f;        // share of the penetration corrected per step
constexpr float kMaxCorrection = 3.0f;    // cap of the correcting speed
constexpr float kBounceThreshold = 1.0f;  // slower impacts do not bounce
constexpr float kSleepLinear = 0.08f;     // below these a body counts as still...
constexpr float kSleepAngular = 0.12f;
constexpr float kSleepTime = 0.5f;       // ...and sleeps after this long
constexpr float kMatchDistance = 0.08f;  // contact points kept from the previous step
constexpr int kStaticSettleSteps = 25;   // a moved static rejoins the grid once still this long
constexpr float kContactMargin = 0.02f;  // gaps below this already make contacts
constexpr float kAabbMargin = 0.03f;
// A moving collider keeps the statics near it (within this distance of its
// bounds) and looks the grid up again only once it leaves that region.
constexpr float kNeighbourhood = 1.0f;

std::uint64_t PairKey(int a, int b) {
    if (a > b) {
        std::swap(a, b);
    }
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
           static_cast<std::uint32_t>(b);
}

Aabb Grow(Aabb b, float m) {
    return {b.min - Vec3{m, m, m}, b.max + Vec3{m, m, m}};
}

Quat Integrate(Quat q, Vec3 w, float dt) {
    const Quat spin{w.x, w.y, w.z, 0.0f};
    const Quat d = spin * q;
    const float h = 0.5f * dt;
    return Quat{q.x + d.x * h, q.y + d.y * h, q.z + d.z * h, q.w + d.w * h}.Normalized();
}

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

// Fields of a collider that change its shape, compared at every step.
struct ShapeFields {
    Vec3 center{};
    Vec3 size{};
    bool isTrigger = false;
};

// Bit for bit: a value written again is no change, and NaN equals itself.
// Zero when the bits are the same; differences are OR-ed together, so that a
// settled static is checked without a branch per field.
std::uint64_t BitDifference(float a, float b) {
    std::uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x ^ y;
}
std::uint64_t BitDifference(const Vec3& a, const Vec3& b) {
    static_assert(sizeof(Vec3) == 12);
    std::uint64_t xyA, xyB;
    std::memcpy(&xyA, &a, sizeof xyA);
    std::memcpy(&xyB, &b, sizeof xyB);
    return (xyA ^ xyB) | BitDifference(a.z, b.z);
}

}  // namespace

struct PhysicsWorld::Impl {
    enum class Place : std::uint8_t { None, Grid, Large, Moving };

    enum class ShapeKind : std::uint8_t { Box, Sphere, Other };

    // Aligned to a cache line, so that what the check of a settled static
    // reads (the first members) lies in one.
    struct alignas(64) ColliderEntry {
        Collider* collider = nullptr;  // null: free slot
        const Transform* transform = nullptr;
        std::uint64_t stamp = 0;
        std::uint64_t bodyEpoch = 0;
        ShapeFields fields;
        Place place = Place::None;
        ShapeKind kind = ShapeKind::Other;
        bool movedThisStep = false;
        // The rest is read once a collider moves or changes.
        bool synced = false;
        int body = -1;               // body slot, -1 for static
        int id = 0;                  // instance id, for pair keys
        std::uint64_t ancestry = 0;  // AncestryOf when the body was last resolved
        WorldShape shape;
        Aabb bounds;      // as used by the broadphase
        Aabb gridBounds;  // as inserted in the grid
        int stillSteps = 0;
        std::uint32_t mark = 0;  // dedupes grid hits per query
        // Moving colliders: the statics whose bounds meet `neighbourhood`, as
        // found when the statics were at `neighboursVersion`.
        Aabb neighbourhood;
        std::uint64_t neighboursVersion = 0;
        std::vector<int> neighbours;

        const BoxCollider& Box() const { return static_cast<const BoxCollider&>(*collider); }
        const SphereCollider& Sphere() const {
            return static_cast<const SphereCollider&>(*collider);
        }
    };
    static_assert(offsetof(ColliderEntry, synced) <= 64);

    struct BodyEntry {
        Rigidbody* body = nullptr;  // null: free slot
        Transform* transform = nullptr;
        bool synced = false;
        std::uint64_t writtenStamp = 0;
        bool dynamic = false;
        bool massDirty = true;
        bool moved = false;  // kinematic: moved since the previous step
        Vec3 origin{};       // world position of the transform
        Quat rotation{};
        Vec3 localCom{};
        float invMass = 0.0f;
        Vec3 invInertiaLocal{};
        Mat3 invInertia;  // world, refreshed per step
        Vec3 v{};         // working velocities
        Vec3 w{};
        Vec3 pv{};  // pseudo velocities of the penetration fix
        Vec3 pw{};
        float sleepTimer = 0.0f;

        Vec3 Com() const { return origin + rotation * localCom; }
        bool Awake() const { return dynamic && !body->_sleeping; }
    };

    // A body's velocities and pseudo velocities while the contacts are solved.
    struct SolverBody {
        Packed v, w, pv, pw;
    };

    struct Constraint {
        // Left uninitialised: AddConstraint and PrepareSolve set every field
        // read (of the points, the first `count`), and zeroing 1 KB per
        // contact would cost more than building it.
        Constraint() {}
        int a, b;  // body slots, -1 for none
        Vec3 normal, t1, t2;
        float friction;
        std::uint64_t key;
        int count;
        // Set when the solve starts, once every body that wakes in this step
        // is awake: the velocities of each side (the ground's, no motion, for
        // a static side) and the inverse masses of the sides that move (0 for
        // the others, which take no impulse).
        SolverBody* bodyA;
        SolverBody* bodyB;
        float imA, imB;
        bool pushes;  // some point is in far enough to be pushed out
        struct Point {
            Vec3 position, rA, rB;
            float nMass, t1Mass, t2Mass;
            float bounce;  // target separating speed from restitution
            float push;    // target pseudo speed that removes the penetration
            float pn, pt1, pt2, pp;
            // Along each direction (normal, t1, t2): r x d of each side, and
            // the change of its angular velocity per unit of impulse.
            Packed rAxD[3], rBxD[3], angA[3], angB[3];
        } points[4];
        Packed directions[3];  // normal, t1, t2
    };

    struct TriggerContact {
        Ref<Collider> a, b;
        Collider* rawA;
        Collider* rawB;
        std::uint64_t key;
        bool begun;
        std::int64_t seen;
    };

    struct TriggerEvent {
        detail::TriggerCall kind;
        std::uint64_t key;
        Ref<Collider> a, b;
    };

    PhysicsWorld& world;
    std::vector<ColliderEntry> colliders;
    std::vector<int> freeColliders;
    std::vector<BodyEntry> bodies;
    std::vector<int> freeBodies;
    int colliderCount = 0;
    int bodyCount = 0;
    std::uint64_t bodyEpoch = 1;
    std::int64_t stepCount = 0;
    double accumulator = 0.0;
    bool stepping = false;

    detail::StaticGrid grid{4.0f};
    std::uint64_t staticsVersion = 1;  // changes whenever the grid or `large` does
    std::vector<int> large;            // statics too big for the grid
    std::vector<int> moving;           // body colliders and recently moved statics
    std::uint32_t queryMark = 0;

    std::vector<Constraint> constraints;
    // Per body slot, then one for the ground: no motion, never written.
    std::vector<SolverBody> solverBodies;
    // The contacts of the previous step and their keys in order: their
    // impulses warm-start the same contacts in this one.
    std::vector<Constraint> previous;
    std::vector<std::pair<std::uint64_t, std::size_t>> previousKeys;
    std::vector<TriggerContact> triggers;
    std::unordered_map<std::uint64_t, std::size_t> triggerIndex;
    std::vector<TriggerEvent> events;
    // The moving colliders by their bounds' lowest x, kept from step to step
    // (they move little, so re-sorting them is cheap); rebuilt whenever the
    // set of moving colliders changed (sweepOrderOf != movingChanges).
    std::vector<int> sweepOrder;
    std::uint64_t movingChanges = 0;
    std::uint64_t sweepOrderOf = ~std::uint64_t{0};

    explicit Impl(PhysicsWorld& w) : world(w) {}

    static ShapeFields FieldsOf(const ColliderEntry& e) {
        const Collider& c = *e.collider;
        ShapeFields f{c.center, {}, c.isTrigger};
        if (e.kind == ShapeKind::Box) {
            f.size = e.Box().size;
        } else if (e.kind == ShapeKind::Sphere) {
            f.size = {e.Sphere().radius, 0, 0};
        }
        return f;
    }

    // Zero when FieldsOf(e) gives `fields` (bit for bit), without copying them out.
    static std::uint64_t FieldDifference(const ColliderEntry& e, const ShapeFields& fields) {
        const Collider& c = *e.collider;
        std::uint64_t difference = BitDifference(c.center, fields.center) |
                                   static_cast<std::uint64_t>(c.isTrigger != fields.isTrigger);
        if (e.kind == ShapeKind::Box) {
            difference |= BitDifference(e.Box().size, fields.size);
        } else if (e.kind == ShapeKind::Sphere) {
            // A sphere's size holds its radius and zeros (see FieldsOf).
            difference |= BitDifference(e.Sphere().radius, fields.size.x);
        }
        return difference;
    }

    // --- registration -------------------------------------------------

    void AddCollider(Collider& c) {
        if (c._slot >= 0) {
            return;
        }
        int slot;
        if (!freeColliders.empty()) {
            slot = freeColliders.back();
            freeColliders.pop_back();
        } else {
            slot = static_cast<int>(colliders.size());
            colliders.emplace_back();
        }
        ColliderEntry& e = colliders[static_cast<std::size_t>(slot)];
        e = ColliderEntry{};
        e.collider = &c;
        e.kind = dynamic_cast<const BoxCollider*>(&c) != nullptr      ? ShapeKind::Box
                 : dynamic_cast<const SphereCollider*>(&c) != nullptr ? ShapeKind::Sphere
                                                                      : ShapeKind::Other;
        e.transform = &c.GetTransform();
        e.id = c.InstanceId();
        c._slot = slot;
        ++colliderCount;
    }

    void Unplace(int slot) {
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

    void PlaceStatic(int slot) {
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

    void RemoveCollider(Collider& c) {
        const int slot = c._slot;
        if (slot < 0) {
            return;
        }
        Unplace(slot);
        ColliderEntry& e = colliders[static_cast<std::size_t>(slot)];
        if (e.body >= 0) {
            bodies[static_cast<std::size_t>(e.body)].massDirty = true;
        }
        e = ColliderEntry{};
        freeColliders.push_back(slot);
        c._slot = -1;
        --colliderCount;
        EndContactsOf(c);
    }

    void AddBody(Rigidbody& b) {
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

    void RemoveBody(Rigidbody& b) {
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

    // --- trigger contacts ----------------------------------------------

    // The body a collider moves with: the one found at its last sync while
    // the set of bodies and the transforms above it are unchanged, otherwise
    // searched for again.
    Rigidbody* BodyOf(const Collider& c) const {
        if (c._slot >= 0) {
            const ColliderEntry& e = colliders[static_cast<std::size_t>(c._slot)];
            if (e.synced && e.bodyEpoch == bodyEpoch && AncestryOf(e.transform) == e.ancestry) {
                return e.body >= 0 ? bodies[static_cast<std::size_t>(e.body)].body : nullptr;
            }
        }
        return c.AttachedRigidbody();
    }

    void Notify(Collider& self, detail::TriggerCall kind, Collider& other) {
        SceneObject& owner = self.Owner();
        for (Component* c : owner.Components()) {
            detail::Lifecycle::CallTrigger(*c, kind, other);
        }
        if (!self.IsAlive()) {
            return;
        }
        if (Rigidbody* body = BodyOf(self); body != nullptr && &body->Owner() != &owner) {
            for (Component* c : body->Owner().Components()) {
                detail::Lifecycle::CallTrigger(*c, kind, other);
            }
        }
    }

    void Dispatch(detail::TriggerCall kind, const Ref<Collider>& a, const Ref<Collider>& b) {
        if (Application::IsQuitting()) {
            return;
        }
        Collider* ca = a.Get();
        Collider* cb = b.Get();
        if (ca == nullptr || cb == nullptr) {
            return;
        }
        Notify(*ca, kind, *cb);
        if (a.Get() != nullptr && b.Get() != nullptr) {
            Notify(*cb, kind, *ca);
        }
    }

    void ReindexTriggers() {
        triggerIndex.clear();
        for (std::size_t i = 0; i < triggers.size(); ++i) {
            triggerIndex[triggers[i].key] = i;
        }
    }

    void EndContactsOf(Collider& c) {
        std::vector<TriggerContact> ended;
        for (const TriggerContact& t : triggers) {
            if (t.rawA == &c || t.rawB == &c) {
                ended.push_back(t);
            }
        }
        if (ended.empty()) {
            return;
        }
        std::erase_if(triggers,
                      [&](const TriggerContact& t) { return t.rawA == &c || t.rawB == &c; });
        ReindexTriggers();
        for (const TriggerContact& t : ended) {
            if (t.begun) {
                Dispatch(detail::TriggerCall::End, t.a, t.b);
            }
        }
    }

    void NoteTrigger(const ColliderEntry& a, const ColliderEntry& b) {
        const std::uint64_t key = PairKey(a.id, b.id);
        const auto it = triggerIndex.find(key);
        if (it != triggerIndex.end()) {
            triggers[it->second].seen = stepCount;
            return;
        }
        // The older collider first, so the calls come in a stable order.
        Collider* first = a.id < b.id ? a.collider : b.collider;
        Collider* second = a.id < b.id ? b.collider : a.collider;
        triggerIndex[key] = triggers.size();
        triggers.push_back({first, second, first, second, key, false, stepCount});
    }

    void ReportTriggers() {
        events.clear();
        bool removed = false;
        for (TriggerContact& t : triggers) {
            if (t.seen == stepCount) {
                events.push_back(
                    {t.begun ? detail::TriggerCall::Continue : detail::TriggerCall::Begin, t.key,
                     t.a, t.b});
            } else {
                if (t.begun) {
                    events.push_back({detail::TriggerCall::End, t.key, t.a, t.b});
                }
                t.key = 0;
                removed = true;
            }
        }
        if (removed) {
            std::erase_if(triggers, [](const TriggerContact& t) { return t.key == 0; });
            ReindexTriggers();
        }
        // Callbacks may enable, disable or destroy colliders: every event
        // checks that its contact still stands before it is delivered.
        for (const TriggerEvent& ev : events) {
            if (ev.kind == detail::TriggerCall::End) {
                Dispatch(ev.kind, ev.a, ev.b);
                continue;
            }
            const auto it = triggerIndex.find(ev.key);
            if (it == triggerIndex.end()) {
                continue;
            }
            TriggerContact& t = triggers[it->second];
            if (ev.kind == detail::TriggerCall::Begin) {
                if (t.begun) {
                    continue;
                }
                t.begun = true;
            } else if (!t.begun) {
                continue;
            }
            Dispatch(ev.kind, ev.a, ev.b);
        }
    }

    // --- the step --------------------------------------------------------

    void SyncBodies(float dt) {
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
            }
            const std::uint64_t stamp = b.transform->WorldChangeStamp();
            b.moved = false;
            if (!b.synced || stamp != b.writtenStamp) {
                const detail::WorldPose pose = detail::WorldPoseOf(*b.transform);
                const Vec3 origin = pose.position;
                const Quat rotation = pose.rotation;
                if (b.synced && !b.dynamic) {
                    b.v = (origin - b.origin) / dt;
                    b.w = AngularVelocityBetween(b.rotation, rotation, dt);
                    b.moved = true;
                }
                if (b.synced && b.dynamic) {
                    rb._sleeping = false;  // teleported
                    b.sleepTimer = 0.0f;
                }
                b.origin = origin;
                b.rotation = rotation;
                b.synced = true;
                b.writtenStamp = stamp;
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

    // Transform::WorldChangeStamp, inline: every static is checked at every step.
    static std::uint64_t WorldChangeStampOf(const Transform* t) {
        std::uint64_t stamp = t->ChangeStamp();
        for (t = t->Parent(); t != nullptr; t = t->Parent()) {
            stamp = std::max(stamp, t->ChangeStamp());
        }
        return stamp;
    }

    // A signature of the transforms above a collider: the body it belongs to
    // can change only when this or the set of bodies (bodyEpoch) changes, so
    // a collider that merely moves needs no search for its body.
    static std::uint64_t AncestryOf(const Transform* t) {
        std::uint64_t signature = 0;
        for (; t != nullptr; t = t->Parent()) {
            signature = signature * 0x100000001B3ull ^ reinterpret_cast<std::uintptr_t>(t);
        }
        return signature;
    }

    int ResolveBody(const Collider& c) const {
        const Rigidbody* rb = c.AttachedRigidbody();
        return rb != nullptr ? rb->_slot : -1;
    }

    void SyncColliders() {
        const int count = static_cast<int>(colliders.size());
        for (int slot = 0; slot < count; ++slot) {
            ColliderEntry& e = colliders[static_cast<std::size_t>(slot)];
            if (e.collider == nullptr) {
                continue;
            }
            const Collider& c = *e.collider;
            const std::uint64_t stamp = WorldChangeStampOf(e.transform);
            if ((e.place == Place::Grid || e.place == Place::Large) &&
                ((e.bodyEpoch ^ bodyEpoch) | (stamp ^ e.stamp) | FieldDifference(e, e.fields)) ==
                    0) {
                // A settled static that did not move, change or come under a body.
                e.movedThisStep = false;
                continue;
            }
            const bool firstSync = !e.synced;
            const bool changed = firstSync || stamp != e.stamp || FieldDifference(e, e.fields) != 0;
            std::uint64_t ancestry = e.ancestry;
            if (!firstSync && e.bodyEpoch == bodyEpoch && stamp != e.stamp) {
                ancestry = AncestryOf(e.transform);
            }
            if (firstSync || e.bodyEpoch != bodyEpoch || ancestry != e.ancestry) {
                const int body = ResolveBody(c);
                e.ancestry = AncestryOf(e.transform);
                if (body != e.body || firstSync) {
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
            if (changed) {
                c.ComputeWorldShape(e.shape);
                e.bounds = Grow(e.shape.Bounds(), kAabbMargin);
                e.stamp = stamp;
                e.fields = FieldsOf(e);
                e.synced = true;
            }
            if (e.body >= 0) {
                if (e.place != Place::Moving) {
                    Unplace(slot);
                    moving.push_back(slot);
                    ++movingChanges;
                    e.place = Place::Moving;
                }
                continue;
            }
            // Static collider.
            if (e.place == Place::None || (e.place == Place::Moving && firstSync)) {
                Unplace(slot);
                PlaceStatic(slot);
            } else if (changed) {
                if (e.place != Place::Moving) {
                    Unplace(slot);
                    moving.push_back(slot);
                    ++movingChanges;
                    e.place = Place::Moving;
                }
                e.stillSteps = 0;
            } else if (e.place == Place::Moving && ++e.stillSteps > kStaticSettleSteps) {
                Unplace(slot);
                PlaceStatic(slot);
            }
        }
    }

    void UpdateMass(BodyEntry& b, int slot) {
        b.massDirty = false;
        Rigidbody& rb = *b.body;
        if (!b.dynamic) {
            b.invMass = 0.0f;
            b.invInertiaLocal = {};
            b.localCom = {};
            return;
        }
        const float mass = rb.mass > 1e-6f ? rb.mass : 1e-6f;
        b.invMass = 1.0f / mass;
        // Volume-weighted centre and box inertia of the union of the
        // colliders, in the body's frame.
        const Quat inv = b.rotation.Inverse();
        Vec3 com{};
        float volume = 0.0f;
        Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        for (const ColliderEntry& e : colliders) {
            if (e.collider == nullptr || e.body != slot || e.fields.isTrigger) {
                continue;
            }
            WorldShape s;
            e.collider->ComputeWorldShape(s);
            const Vec3 local = inv * (s.center - b.origin);
            Vec3 half;
            float vol;
            if (s.kind == WorldShape::Kind::Sphere) {
                half = {s.radius, s.radius, s.radius};
                vol = 4.18879f * s.radius * s.radius * s.radius;
            } else {
                // The box's extents in the body frame.
                auto extent = [&](Vec3 axis) {
                    const Vec3 l = inv * axis;
                    return Vec3{std::fabs(l.x), std::fabs(l.y), std::fabs(l.z)};
                };
                half = extent(s.axis[0]) * s.half.x + extent(s.axis[1]) * s.half.y +
                       extent(s.axis[2]) * s.half.z;
                vol = 8.0f * s.half.x * s.half.y * s.half.z;
            }
            vol = std::max(vol, 1e-6f);
            com += local * vol;
            volume += vol;
            lo = {std::min(lo.x, local.x - half.x), std::min(lo.y, local.y - half.y),
                  std::min(lo.z, local.z - half.z)};
            hi = {std::max(hi.x, local.x + half.x), std::max(hi.y, local.y + half.y),
                  std::max(hi.z, local.z + half.z)};
        }
        if (volume <= 0.0f) {
            // No solid shape: a unit sphere's inertia keeps it well-behaved.
            b.localCom = {};
            const float i = 0.4f * mass * 0.25f;
            b.invInertiaLocal = {1.0f / i, 1.0f / i, 1.0f / i};
            return;
        }
        b.localCom = com / volume;
        const Vec3 e = hi - lo;
        const float k = mass / 12.0f;
        const Vec3 inertia{k * (e.y * e.y + e.z * e.z), k * (e.x * e.x + e.z * e.z),
                           k * (e.x * e.x + e.y * e.y)};
        auto invOf = [](float v) { return v > 1e-9f ? 1.0f / v : 0.0f; };
        b.invInertiaLocal = {invOf(inertia.x), invOf(inertia.y), invOf(inertia.z)};
    }

    void IntegrateForces(float dt) {
        for (std::size_t slot = 0; slot < bodies.size(); ++slot) {
            BodyEntry& b = bodies[slot];
            if (b.body == nullptr) {
                continue;
            }
            Rigidbody& rb = *b.body;
            if (b.massDirty) {
                UpdateMass(b, static_cast<int>(slot));
            }
            if (b.Awake()) {
                b.invInertia = Mat3::Rotated(Mat3::FromQuat(b.rotation), b.invInertiaLocal);
                Vec3 accel = rb._force * b.invMass + rb._acceleration;
                if (rb.useGravity) {
                    accel += world.gravity;
                }
                b.v += accel * dt;
                b.w += (b.invInertia * rb._torque + rb._angularAcceleration) * dt +
                       b.invInertia * rb._angularImpulse;
                b.v *= 1.0f / (1.0f + std::max(rb.drag, 0.0f) * dt);
                b.w *= 1.0f / (1.0f + std::max(rb.angularDrag, 0.0f) * dt);
            } else {
                b.invInertia = Mat3::Diagonal({});
            }
            rb._force = rb._torque = rb._acceleration = rb._angularAcceleration =
                rb._angularImpulse = {};
        }
    }

    void WakeBody(BodyEntry& b) {
        if (b.dynamic && b.body->_sleeping) {
            b.body->_sleeping = false;
            b.sleepTimer = 0.0f;
            b.v = b.body->_velocity;
            b.w = b.body->_angularVelocity;
            b.invInertia = Mat3::Rotated(Mat3::FromQuat(b.rotation), b.invInertiaLocal);
        }
    }

    static bool IsMovingFast(Vec3 v, Vec3 w) {
        return v.SqrLength() > kSleepLinear * kSleepLinear ||
               w.SqrLength() > kSleepAngular * kSleepAngular;
    }

    void HandlePair(int sa, int sb, float dt) {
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
        // Does the other side disturb a sleeping body?
        auto disturbs = [&](const BodyEntry* other, const ColliderEntry& otherCollider,
                            bool awake) {
            if (other == nullptr) {
                return otherCollider.movedThisStep;
            }
            // Judged by the velocity the step started with: the working one
            // already holds this step's gravity.
            return other->dynamic ? (awake && IsMovingFast(other->body->_velocity,
                                                           other->body->_angularVelocity))
                                  : other->moved;
        };
        if (!awakeA && !awakeB) {
            const bool wakeA = dynA && disturbs(bb, b, awakeB);
            const bool wakeB = dynB && disturbs(ba, a, awakeA);
            if (!wakeA && !wakeB) {
                return;
            }
        }
        Manifold m;
        if (!detail::Collide(a.shape, b.shape, m, kContactMargin)) {
            return;
        }
        if (dynA && !awakeA && disturbs(bb, b, awakeB)) {
            WakeBody(*ba);
        }
        if (dynB && !awakeB && disturbs(ba, a, awakeA)) {
            WakeBody(*bb);
        }
        AddConstraint(a, b, m, dt);
    }

    void AddConstraint(const ColliderEntry& ca, const ColliderEntry& cb, const Manifold& m,
                       float dt) {
        Constraint& c = constraints.emplace_back();
        c.a = ca.body;
        c.b = cb.body;
        c.normal = m.normal;
        c.friction = 0.5f * (ca.collider->friction + cb.collider->friction);
        const float bounce = std::max(ca.collider->bounciness, cb.collider->bounciness);
        const Vec3 n = m.normal;
        c.t1 = Cross(n, std::fabs(n.x) < 0.57f ? Vec3::Right() : Vec3::Up()).Normalized();
        c.t2 = Cross(n, c.t1);
        c.key = PairKey(ca.id, cb.id);
        c.count = m.count;
        c.pushes = false;
        const Constraint* old = nullptr;
        if (const auto it = std::lower_bound(previousKeys.begin(), previousKeys.end(),
                                             std::pair{c.key, std::size_t{0}});
            it != previousKeys.end() && it->first == c.key) {
            old = &previous[it->second];
        }
        const BodyEntry* ba = c.a >= 0 ? &bodies[static_cast<std::size_t>(c.a)] : nullptr;
        const BodyEntry* bb = c.b >= 0 ? &bodies[static_cast<std::size_t>(c.b)] : nullptr;
        const Vec3 comA = ba != nullptr ? ba->Com() : Vec3{};
        const Vec3 comB = bb != nullptr ? bb->Com() : Vec3{};
        for (int i = 0; i < m.count; ++i) {
            auto& p = c.points[i];
            p.position = m.points[i].position;
            p.rA = ba != nullptr ? p.position - comA : Vec3{};
            p.rB = bb != nullptr ? p.position - comB : Vec3{};
            const Vec3 vA = ba != nullptr ? ba->v + Cross(ba->w, p.rA) : Vec3{};
            const Vec3 vB = bb != nullptr ? bb->v + Cross(bb->w, p.rB) : Vec3{};
            const float vn = Dot(vB - vA, n);
            p.push = std::min(kBaumgarte / dt * std::max(m.points[i].depth - kSlop, 0.0f),
                              kMaxCorrection);
            c.pushes = c.pushes || p.push > 0.0f;
            p.bounce = bounce > 0.0f && vn < -kBounceThreshold ? -bounce * vn : 0.0f;
            if (m.points[i].depth < 0.0f) {
                // A gap: the bodies may still close it within this step.
                p.bounce = m.points[i].depth / dt;
            }
            p.pn = p.pt1 = p.pt2 = p.pp = 0.0f;
            if (old != nullptr) {
                for (int k = 0; k < old->count; ++k) {
                    if ((old->points[k].position - p.position).SqrLength() <
                        kMatchDistance * kMatchDistance) {
                        p.pn = old->points[k].pn;
                        p.pt1 = old->points[k].pt1;
                        p.pt2 = old->points[k].pt2;
                        break;
                    }
                }
            }
        }
    }

    // Completes the constraints once every body that wakes in this step is
    // awake: what each side reads and takes, the cross products and angular
    // effects along each direction, and the effective masses.
    void PrepareSolve() {
        solverBodies.resize(bodies.size() + 1);
        for (std::size_t slot = 0; slot < bodies.size(); ++slot) {
            const BodyEntry& b = bodies[slot];
            solverBodies[slot] = {detail::Pack(b.v), detail::Pack(b.w), detail::Pack(b.pv),
                                  detail::Pack(b.pw)};
        }
        SolverBody& ground = solverBodies.back();
        ground = SolverBody{};
        for (Constraint& c : constraints) {
            const bool moveA = c.a >= 0 && bodies[static_cast<std::size_t>(c.a)].Awake();
            const bool moveB = c.b >= 0 && bodies[static_cast<std::size_t>(c.b)].Awake();
            const BodyEntry* a = c.a >= 0 ? &bodies[static_cast<std::size_t>(c.a)] : nullptr;
            const BodyEntry* b = c.b >= 0 ? &bodies[static_cast<std::size_t>(c.b)] : nullptr;
            c.bodyA = a != nullptr ? &solverBodies[static_cast<std::size_t>(c.a)] : &ground;
            c.bodyB = b != nullptr ? &solverBodies[static_cast<std::size_t>(c.b)] : &ground;
            c.imA = moveA ? a->invMass : 0.0f;
            c.imB = moveB ? b->invMass : 0.0f;
            const Vec3 directions[3] = {c.normal, c.t1, c.t2};
            for (int k = 0; k < 3; ++k) {
                c.directions[k] = detail::Pack(directions[k]);
            }
            // Inverse inertias by columns (zero for a side that does not move).
            Packed inertiaA[3] = {};
            Packed inertiaB[3] = {};
            if (moveA) {
                const Mat3& m = a->invInertia;
                inertiaA[0] = detail::Pack(m.c0);
                inertiaA[1] = detail::Pack(m.c1);
                inertiaA[2] = detail::Pack(m.c2);
            }
            if (moveB) {
                const Mat3& m = b->invInertia;
                inertiaB[0] = detail::Pack(m.c0);
                inertiaB[1] = detail::Pack(m.c1);
                inertiaB[2] = detail::Pack(m.c2);
            }
            auto times = [](const Packed* m, Packed v) {
                return m[0] * v[0] + m[1] * v[1] + m[2] * v[2];
            };
            for (int i = 0; i < c.count; ++i) {
                auto& p = c.points[i];
                float mass[3];
                for (int k = 0; k < 3; ++k) {
                    p.rAxD[k] = detail::Pack(Cross(p.rA, directions[k]));
                    p.rBxD[k] = detail::Pack(Cross(p.rB, directions[k]));
                    p.angA[k] = times(inertiaA, p.rAxD[k]);
                    p.angB[k] = times(inertiaB, p.rBxD[k]);
                    const float k1 = c.imA + c.imB + detail::Sum3(p.angA[k] * p.rAxD[k]) +
                                     detail::Sum3(p.angB[k] * p.rBxD[k]);
                    mass[k] = k1 > 1e-9f ? 1.0f / k1 : 0.0f;
                }
                p.nMass = mass[0];
                p.t1Mass = mass[1];
                p.t2Mass = mass[2];
            }
        }
    }

    // One velocity iteration at a contact point: friction first, bounded by
    // the current normal impulse, then the normal impulse.
    template <class Speed, class Apply>
    [[gnu::always_inline]] static void SolvePoint(const Constraint& c, Constraint::Point& p,
                                                  Speed& speed, Apply& apply) {
        const float limit = c.friction * p.pn;
        const float old1 = p.pt1;
        const float old2 = p.pt2;
        p.pt1 = std::clamp(old1 - speed(p, 1) * p.t1Mass, -limit, limit);
        p.pt2 = std::clamp(old2 - speed(p, 2) * p.t2Mass, -limit, limit);
        const float d1 = p.pt1 - old1;
        const float d2 = p.pt2 - old2;
        apply(c.directions[1] * d1 + c.directions[2] * d2, p.angA[1] * d1 + p.angA[2] * d2,
              p.angB[1] * d1 + p.angB[2] * d2);

        const float oldN = p.pn;
        p.pn = std::max(oldN + (p.bounce - speed(p, 0)) * p.nMass, 0.0f);
        const float dn = p.pn - oldN;
        apply(c.directions[0] * dn, p.angA[0] * dn, p.angB[0] * dn);
    }

    // Which side of a constraint moves, and whether the other is the ground
    // (a static collider: no velocity at all, so its terms drop out of the
    // relative speed and its velocities are never read).
    enum class Sides { Both, OnlyA, OnlyB, OnlyAOnGround, OnlyBOnGround, Neither };

    // Runs `solve(c, speed, apply)` on one constraint with the velocities of
    // its sides (their velocities, or their pseudo velocities) in locals; the
    // sides that move (known at compile time here) take them back.
    template <Sides S, class F>
    static void SolveConstraint(Constraint& c, Packed SolverBody::*linear,
                                Packed SolverBody::*angular, F& solve) {
        constexpr bool moveA = S == Sides::Both || S == Sides::OnlyA || S == Sides::OnlyAOnGround;
        constexpr bool moveB = S == Sides::Both || S == Sides::OnlyB || S == Sides::OnlyBOnGround;
        constexpr bool groundA = S == Sides::OnlyBOnGround;
        constexpr bool groundB = S == Sides::OnlyAOnGround;
        Packed vA{}, wA{}, vB{}, wB{};
        if constexpr (!groundA) {
            vA = c.bodyA->*linear;
            wA = c.bodyA->*angular;
        }
        if constexpr (!groundB) {
            vB = c.bodyB->*linear;
            wB = c.bodyB->*angular;
        }
        // B's velocity relative to A at the point, along direction k. Against
        // the ground the same sum without its zero terms (equal but for the
        // sign of a zero).
        auto speed = [&](const Constraint::Point& p, int k) {
            const Packed& d = c.directions[k];
            if constexpr (groundB) {
                return detail::Sum3(-(vA * d) - wA * p.rAxD[k]);
            } else if constexpr (groundA) {
                return detail::Sum3(vB * d + wB * p.rBxD[k]);
            } else {
                return detail::Sum3((vB - vA) * d + wB * p.rBxD[k] - wA * p.rAxD[k]);
            }
        };
        // An impulse: its linear part and its angular effect on each side.
        auto apply = [&](Packed impulse, Packed angularA, Packed angularB) {
            if constexpr (moveA) {
                vA -= impulse * c.imA;
                wA -= angularA;
            }
            if constexpr (moveB) {
                vB += impulse * c.imB;
                wB += angularB;
            }
        };
        solve(c, speed, apply);
        if constexpr (moveA) {
            c.bodyA->*linear = vA;
            c.bodyA->*angular = wA;
        }
        if constexpr (moveB) {
            c.bodyB->*linear = vB;
            c.bodyB->*angular = wB;
        }
    }

    template <class F>
    void ForEachConstraint(Packed SolverBody::*linear, Packed SolverBody::*angular,
                           bool pushingOnly, F&& solve) {
        for (Constraint& c : constraints) {
            if (pushingOnly && !c.pushes) {
                continue;
            }
            const bool moveA = c.imA > 0.0f;
            const bool moveB = c.imB > 0.0f;
            if (moveA && moveB) {
                SolveConstraint<Sides::Both>(c, linear, angular, solve);
            } else if (moveA) {
                if (c.b < 0) {
                    SolveConstraint<Sides::OnlyAOnGround>(c, linear, angular, solve);
                } else {
                    SolveConstraint<Sides::OnlyA>(c, linear, angular, solve);
                }
            } else if (moveB) {
                if (c.a < 0) {
                    SolveConstraint<Sides::OnlyBOnGround>(c, linear, angular, solve);
                } else {
                    SolveConstraint<Sides::OnlyB>(c, linear, angular, solve);
                }
            } else {
                SolveConstraint<Sides::Neither>(c, linear, angular, solve);
            }
        }
    }

    void Solve() {
        PrepareSolve();
        // Warm start with last step's impulses.
        ForEachConstraint(&SolverBody::v, &SolverBody::w, false,
                          [](Constraint& c, auto&, auto& apply) {
                              for (int i = 0; i < c.count; ++i) {
                                  const auto& p = c.points[i];
                                  const Packed* d = c.directions;
                                  apply(d[0] * p.pn + d[1] * p.pt1 + d[2] * p.pt2,
                                        p.angA[0] * p.pn + p.angA[1] * p.pt1 + p.angA[2] * p.pt2,
                                        p.angB[0] * p.pn + p.angB[1] * p.pt1 + p.angB[2] * p.pt2);
                              }
                          });
        for (int it = 0; it < world.solverIterations; ++it) {
            ForEachConstraint(&SolverBody::v, &SolverBody::w, false,
                              [](Constraint& c, auto& speed, auto& apply) {
                                  for (int i = 0; i < c.count; ++i) {
                                      SolvePoint(c, c.points[i], speed, apply);
                                  }
                              });
        }
        // Penetration is removed with pseudo velocities that move the bodies
        // in this step only, so that correcting it adds no energy (no jitter,
        // no bodies popping apart).
        for (int it = 0; it < std::max(world.solverIterations / 2, 1); ++it) {
            // Only points pushed out take part: pp grows from 0 only where
            // push is positive.
            ForEachConstraint(&SolverBody::pv, &SolverBody::pw, true,
                              [](Constraint& c, auto& speed, auto& apply) {
                                  for (int i = 0; i < c.count; ++i) {
                                      auto& p = c.points[i];
                                      if (p.push <= 0.0f) {
                                          continue;
                                      }
                                      const float old = p.pp;
                                      p.pp = std::max(old + (p.push - speed(p, 0)) * p.nMass, 0.0f);
                                      const float d = p.pp - old;
                                      apply(c.directions[0] * d, p.angA[0] * d, p.angB[0] * d);
                                  }
                              });
        }
        for (std::size_t slot = 0; slot < bodies.size(); ++slot) {
            BodyEntry& b = bodies[slot];
            const SolverBody& sb = solverBodies[slot];
            b.v = detail::Unpack(sb.v);
            b.w = detail::Unpack(sb.w);
            b.pv = detail::Unpack(sb.pv);
            b.pw = detail::Unpack(sb.pw);
        }
        previousKeys.clear();
        for (std::size_t i = 0; i < constraints.size(); ++i) {
            previousKeys.emplace_back(constraints[i].key, i);
        }
        std::sort(previousKeys.begin(), previousKeys.end());
        std::swap(previous, constraints);
    }

    void IntegratePositions(float dt) {
        for (BodyEntry& b : bodies) {
            if (b.body == nullptr || !b.dynamic) {
                continue;
            }
            Rigidbody& rb = *b.body;
            if (rb._sleeping) {
                continue;
            }
            if (!std::isfinite(b.v.x + b.v.y + b.v.z + b.w.x + b.w.y + b.w.z)) {
                b.v = b.w = {};  // never let a bad value spread into the scene
            }
            const Vec3 com = b.Com() + (b.v + b.pv) * dt;
            b.rotation = Integrate(b.rotation, b.w + b.pw, dt);
            b.pv = b.pw = {};
            b.origin = com - b.rotation * b.localCom;
            rb._velocity = b.v;
            rb._angularVelocity = b.w;
            b.transform->SetPositionAndRotation(b.origin, b.rotation);
            b.writtenStamp = b.transform->WorldChangeStamp();
            // Sleep after staying still for a while.
            if (IsMovingFast(b.v, b.w)) {
                b.sleepTimer = 0.0f;
            } else if ((b.sleepTimer += dt) >= kSleepTime) {
                rb.Sleep();
            }
        }
    }

    static bool Contains(const Aabb& outer, const Aabb& inner) {
        return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y &&
               outer.min.z <= inner.min.z && outer.max.x >= inner.max.x &&
               outer.max.y >= inner.max.y && outer.max.z >= inner.max.z;
    }

    // The statics near a moving collider, looked up again only when it left
    // the region they were found for or the statics changed.
    const std::vector<int>& NeighboursOf(ColliderEntry& e) {
        if (e.neighboursVersion == staticsVersion && Contains(e.neighbourhood, e.bounds)) {
            return e.neighbours;
        }
        e.neighbourhood = Grow(e.bounds, kNeighbourhood);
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

    void Broadphase(float dt) {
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
                if (e.bounds.Overlaps(o.bounds) && (e.body >= 0 || o.body >= 0)) {
                    HandlePair(sweepOrder[i], sweepOrder[j], dt);
                }
            }
        }
    }

    void Step(float dt) {
        if (stepping || dt <= 0.0f) {
            return;
        }
        stepping = true;
        ++stepCount;
        SyncBodies(dt);
        SyncColliders();
        IntegrateForces(dt);
        constraints.clear();
        Broadphase(dt);
        Solve();
        IntegratePositions(dt);
        stepping = false;
        ReportTriggers();
    }
};

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Advance(float seconds) {
    const float step = Time::FixedDelta();
    if (step <= 0.0f) {
        return;
    }
    _impl->accumulator += seconds;
    int steps = 0;
    while (_impl->accumulator + 1e-6 >= step && steps < maxStepsPerFrame) {
        _impl->accumulator -= step;
        Step(step);
        ++steps;
    }
    if (steps == maxStepsPerFrame && _impl->accumulator > step) {
        _impl->accumulator = 0.0;
    }
}

void PhysicsWorld::Step(float dt) {
    _impl->Step(dt);
}
std::int64_t PhysicsWorld::StepCount() const {
    return _impl->stepCount;
}
int PhysicsWorld::ColliderCount() const {
    return _impl->colliderCount;
}
int PhysicsWorld::BodyCount() const {
    return _impl->bodyCount;
}

int PhysicsWorld::TriggerContactCount() const {
    return static_cast<int>(std::count_if(_impl->triggers.begin(), _impl->triggers.end(),
                                          [](const Impl::TriggerContact& t) { return t.begun; }));
}

void PhysicsWorld::AddCollider(Collider& collider) {
    _impl->AddCollider(collider);
}
void PhysicsWorld::RemoveCollider(Collider& collider) {
    _impl->RemoveCollider(collider);
}
void PhysicsWorld::AddBody(Rigidbody& body) {
    _impl->AddBody(body);
}
void PhysicsWorld::RemoveBody(Rigidbody& body) {
    _impl->RemoveBody(body);
}

namespace {
void PhysicsPhase(PhysicsWorld& world) {
    world.Advance(Time::Delta());
}
const bool physicsRegistered =
    RegisterServiceSystem<&PhysicsPhase>(FramePhase::Physics, 0, "physics");
}  // namespace

}  // namespace Engine

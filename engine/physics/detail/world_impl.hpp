#pragma once
// Engine-internal: the state of a physics world and its step's phases, one
// file each: reading the scene (world_sync.cpp), finding touching pairs
// (broadphase.cpp, with narrowphase.cpp for the shapes), solving contacts
// (solver.cpp), moving bodies and letting them sleep (integration.cpp), and
// reporting trigger contacts (contact_events.cpp). physics_world.cpp runs
// the phases in order.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/lifecycle.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/detail/mat3.hpp"
#include "engine/physics/detail/narrowphase.hpp"
#include "engine/physics/detail/packed.hpp"
#include "engine/physics/detail/pair_index.hpp"
#include "engine/physics/detail/pose_cache.hpp"
#include "engine/physics/detail/static_grid.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"

namespace Engine {

namespace detail {

// Tuning. Lengths in world units, speeds in units per second.
namespace tuning {

inline constexpr float kSlop = 0.005f;           // penetration left alone, keeps contacts alive
inline constexpr float kBaumgarte = 0.2f;        // share of the penetration corrected per step
inline constexpr float kMaxCorrection = 3.0f;    // cap of the correcting speed
inline constexpr float kBounceThreshold = 1.0f;  // slower impacts do not bounce
// Below these a body counts as still (a toy two units across that rolls
// slower than this moves by less than a tenth of its size in a second)...
inline constexpr float kSleepLinear = 0.12f;
inline constexpr float kSleepAngular = 0.18f;
// ...and sleeps after this long (a quarter of a second: the top of a bounce
// is slow for a few hundredths only, while toys settling in a cart stop
// costing steps soon after they come to rest)...
inline constexpr float kSleepTime = 0.25f;
// ...unless its speed grew by more than these over that time: a slow slide
// that is still gathering speed (0.02 m/s^2 or more) stays awake, while a
// body slowing down to rest sleeps as soon as one that is still.
inline constexpr float kSleepLinearChange = 0.005f;
inline constexpr float kSleepAngularChange = 0.0075f;
// Bodies touching along a normal within 45 degrees of gravity rest on each
// other, and sleep together.
inline constexpr float kSupportCosine = 0.7f;
// Solver iterations stop once none changes an impulse by more than this
// (N s: for a body of 1 kg, 0.01 mm/s).
inline constexpr float kSolverTolerance = 1e-5f;
inline constexpr float kMatchDistance = 0.08f;  // contact points kept from the previous step
// A static that moved, or a kinematic body's collider, (re)joins the grid
// once it stood still this many steps.
inline constexpr int kStaticSettleSteps = 25;
inline constexpr float kContactMargin = 0.02f;  // gaps below this already make contacts
inline constexpr float kAabbMargin = 0.03f;
// A moving collider keeps the statics near it (within this distance of its
// bounds) and looks the grid up again only once it leaves that region...
inline constexpr float kNeighbourhood = 1.0f;
// ...which reaches further ahead of it by as far as it went since the
// previous lookup, up to this: one riding along a track looks the grid up
// every few metres rather than at every one.
inline constexpr float kNeighbourhoodAhead = 8.0f;

}  // namespace tuning

inline std::uint64_t PairKey(int a, int b) {
    if (a > b) {
        std::swap(a, b);
    }
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
           static_cast<std::uint32_t>(b);
}

inline Aabb Grow(Aabb b, float m) {
    return {b.min - Vec3{m, m, m}, b.max + Vec3{m, m, m}};
}

inline bool IsMovingFast(Vec3 v, Vec3 w) {
    return v.SqrLength() > tuning::kSleepLinear * tuning::kSleepLinear ||
           w.SqrLength() > tuning::kSleepAngular * tuning::kSleepAngular;
}

// Bit for bit: a value written again is no change, and NaN equals itself.
// Zero when the bits are the same; differences are OR-ed together, so that a
// settled static is checked without a branch per field.
inline std::uint64_t BitDifference(float a, float b) {
    std::uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x ^ y;
}
inline std::uint64_t BitDifference(const Vec3& a, const Vec3& b) {
    static_assert(sizeof(Vec3) == 12);
    std::uint64_t xyA, xyB;
    std::memcpy(&xyA, &a, sizeof xyA);
    std::memcpy(&xyB, &b, sizeof xyB);
    return (xyA ^ xyB) | BitDifference(a.z, b.z);
}
inline std::uint64_t BitDifference(const Quat& a, const Quat& b) {
    static_assert(sizeof(Quat) == 16);
    std::uint64_t lowA, highA, lowB, highB;
    std::memcpy(&lowA, &a, sizeof lowA);
    std::memcpy(&highA, reinterpret_cast<const char*>(&a) + 8, sizeof highA);
    std::memcpy(&lowB, &b, sizeof lowB);
    std::memcpy(&highB, reinterpret_cast<const char*>(&b) + 8, sizeof highB);
    return (lowA ^ lowB) | (highA ^ highB);
}

// Fields of a collider that change its shape, compared at every step.
struct ShapeFields {
    Vec3 center{};
    Vec3 size{};
    bool isTrigger = false;
};

}  // namespace detail

struct PhysicsWorld::Impl {
    using Aabb = detail::Aabb;
    using Manifold = detail::Manifold;
    using Mat3 = detail::Mat3;
    using Packed = detail::Packed;
    using ShapeFields = detail::ShapeFields;
    using WorldShape = detail::WorldShape;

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
        Vec3 lookedUpAt{};  // bounds.min then
        std::uint64_t neighboursVersion = 0;
        std::vector<int> neighbours;
        // The pose's rotation and scale the shape was worked out for, and its
        // extent: a box or sphere that only moved since keeps its axes and
        // extent (see SyncColliders). Last: read only by a collider that
        // moved, they keep the broadphase's fields closer together.
        Quat shapeRotation{};
        Vec3 shapeScale{};
        Vec3 shapeExtent{};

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
        std::uint64_t writtenStamp = 0;  // the world stamp after the world wrote the pose
        std::uint64_t ownStamp = 0;      // the transform's own stamp then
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
        Vec3 v0{};  // the velocities the step started with, before its forces
        Vec3 w0{};
        float sleepTimer = 0.0f;
        Vec3 sleepV{};  // the velocities when the body last became slow
        Vec3 sleepW{};
        // Put to sleep by the world, and what pulled it then: a body woken
        // from outside starts its still time afresh, and one whose gravity
        // changed wakes.
        bool asleep = false;
        // The nearest body above this one in the hierarchy (-1: none), found
        // again when the transforms above or the set of bodies change, and
        // whether its motion carried this body in this step.
        int carrier = -1;
        std::uint64_t carrierAncestry = ~std::uint64_t{0};
        std::uint64_t carrierEpoch = 0;
        bool carried = false;
        std::int64_t solvedInStep = -1;  // the step whose contacts it was last in
        // Slow for the whole still time in this step: it sleeps with the
        // rest of its island.
        bool stillEnough = false;
        bool sleptWithGravity = false;
        Vec3 sleptGravity{};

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
        // Set when no component took its last continue call: later ones are
        // skipped while no component became live since (LiveChanges) and
        // both colliders report to the same bodies' objects.
        bool quiet = false;
        std::uint64_t quietLiveChanges = 0;
        const Rigidbody* quietBodyA = nullptr;
        const Rigidbody* quietBodyB = nullptr;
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

    // The world poses read in this step's sync, shared by what lies under one
    // parent; cleared when the step starts.
    detail::PoseCache poses;

    detail::StaticGrid grid{4.0f};
    std::uint64_t staticsVersion = 1;  // changes whenever the grid or `large` does
    std::vector<int> large;            // statics too big for the grid
    // Dynamic bodies' colliders and those that moved or changed recently.
    std::vector<int> moving;
    std::uint32_t queryMark = 0;

    std::vector<Constraint> constraints;
    // Per body slot, then one for the ground: no motion, never written.
    std::vector<SolverBody> solverBodies;
    std::vector<int> solverSlots;  // the bodies in this step's contacts
    // The contacts of the previous step and their keys in order: their
    // impulses warm-start the same contacts in this one.
    std::vector<Constraint> previous;
    std::vector<std::pair<std::uint64_t, std::size_t>> previousKeys;
    std::vector<TriggerContact> triggers;
    detail::PairIndex triggerIndex;
    std::vector<TriggerEvent> events;
    // The moving colliders by their bounds' lowest x, kept from step to step
    // (they move little, so re-sorting them is cheap); rebuilt whenever the
    // set of moving colliders changed (sweepOrderOf != movingChanges).
    std::vector<int> sweepOrder;
    std::uint64_t movingChanges = 0;
    std::uint64_t sweepOrderOf = ~std::uint64_t{0};

    explicit Impl(PhysicsWorld& w) : world(w) { MakeRoom(); }
    // Room in the per-step lists for what a level holds, so that a step in
    // play allocates nothing until a world holds more.
    void MakeRoom();

    // --- registration and reading the scene (world_sync.cpp) ---
    static ShapeFields FieldsOf(const ColliderEntry& e);
    // Zero when FieldsOf(e) gives `fields` (bit for bit), without copying them out.
    static std::uint64_t FieldDifference(const ColliderEntry& e, const ShapeFields& fields) {
        const Collider& c = *e.collider;
        std::uint64_t difference = detail::BitDifference(c.center, fields.center) |
                                   static_cast<std::uint64_t>(c.isTrigger != fields.isTrigger);
        if (e.kind == ShapeKind::Box) {
            difference |= detail::BitDifference(e.Box().size, fields.size);
        } else if (e.kind == ShapeKind::Sphere) {
            // A sphere's size holds its radius and zeros (see FieldsOf).
            difference |= detail::BitDifference(e.Sphere().radius, fields.size.x);
        }
        return difference;
    }
    void AddCollider(Collider& c);
    // Empties a slot, keeping its buffers.
    static void ResetEntry(ColliderEntry& e);
    void Unplace(int slot);
    // Into the grid (or `large`), as a collider that stands still.
    void PlaceStatic(int slot);
    // Into `moving`, swept against the others at every step.
    void MakeMoving(int slot);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void SyncBodies(float dt);
    // Transform::WorldChangeStamp, inline: every collider and body is checked
    // at every step.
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
    int ResolveBody(const Collider& c) const;
    void SyncColliders();
    // Wakes the sleeping bodies whose colliders meet `bounds`: what they rested
    // on moved, changed or went away.
    void WakeBodiesNear(const Aabb& bounds);
    void FindCarrier(BodyEntry& b);
    // Whether body `k` is the kinematic body whose motion carries dynamic
    // body `d` (slots, -1 for none): their contact then sees `k` as still,
    // since the hierarchy already moves `d` with it.
    bool Carries(int k, int d) const {
        return k >= 0 && d >= 0 && !bodies[static_cast<std::size_t>(k)].dynamic &&
               bodies[static_cast<std::size_t>(d)].dynamic &&
               bodies[static_cast<std::size_t>(d)].carrier == k;
    }

    // --- trigger contacts (contact_events.cpp) ---
    // The body a collider moves with: the one found at its last sync while
    // the set of bodies and the transforms above it are unchanged, otherwise
    // searched for again.
    Rigidbody* BodyOf(const Collider& c) const;
    // Whether any component took the call (see Lifecycle::CallTrigger).
    bool Notify(Collider& self, detail::TriggerCall kind, Collider& other);
    // The components a trigger call walks, one list per call in progress
    // (a handler may start another), their buffers kept from call to call.
    std::vector<std::vector<Component*>> notifyLists;
    std::size_t notifyDepth = 0;
    bool Dispatch(detail::TriggerCall kind, const Ref<Collider>& a, const Ref<Collider>& b);
    void ReindexTriggers();
    void EndContactsOf(Collider& c);
    void NoteTrigger(const ColliderEntry& a, const ColliderEntry& b);
    // Whether a collider rests in the grid: it stood still a while and did
    // not move or change in this step, so the pairs it makes with other
    // resting colliders are not looked at again.
    bool Resting(const Collider& c) const {
        return c._slot >= 0 && (colliders[static_cast<std::size_t>(c._slot)].place == Place::Grid ||
                                colliders[static_cast<std::size_t>(c._slot)].place == Place::Large);
    }
    void ReportTriggers();

    // --- touching pairs (broadphase.cpp) ---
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
        return LookUpNeighbours(e);
    }
    const std::vector<int>& LookUpNeighbours(ColliderEntry& e);
    void Broadphase(float dt);
    void HandlePair(int sa, int sb, float dt);

    // --- contacts (solver.cpp) ---
    void AddConstraint(const ColliderEntry& ca, const ColliderEntry& cb, const Manifold& m,
                       float dt);
    // Completes the constraints once every body that wakes in this step is
    // awake: what each side reads and takes, the cross products and angular
    // effects along each direction, and the effective masses.
    void PrepareSolve();
    void Solve();

    // --- motion and sleep (integration.cpp) ---
    void UpdateMass(BodyEntry& b, int slot);
    void IntegrateForces(float dt);
    void WakeBody(BodyEntry& b);
    void IntegratePositions(float dt);
    // Puts to sleep the islands (awake bodies resting on each other) whose
    // bodies have all been still long enough, so that a stack sleeps as one
    // and none of it rests on a neighbour that still settles.
    void SleepStillIslands();
    int IslandOf(int slot);
    std::vector<int> islands;  // per body slot, union-find parents
    std::vector<std::uint8_t> islandStill;

    void Step(float dt);
};

}  // namespace Engine

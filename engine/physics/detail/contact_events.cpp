// Trigger contacts: noted by the broadphase, begun, continued and ended
// once per step, and delivered to the components of both objects.

#include "engine/physics/detail/world_impl.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/runtime/application.hpp"

namespace Engine {

using detail::Grow;
using detail::IsMovingFast;
using detail::PairKey;
using namespace detail::tuning;

// The body a collider moves with: the one found at its last sync while
// the set of bodies and the transforms above it are unchanged, otherwise
// searched for again.
Rigidbody* PhysicsWorld::Impl::BodyOf(const Collider& c) const {
    if (c._slot >= 0) {
        const ColliderEntry& e = colliders[static_cast<std::size_t>(c._slot)];
        if (e.synced && e.bodyEpoch == bodyEpoch && AncestryOf(e.transform) == e.ancestry) {
            return e.body >= 0 ? bodies[static_cast<std::size_t>(e.body)].body : nullptr;
        }
    }
    return c.AttachedRigidbody();
}

bool PhysicsWorld::Impl::Notify(Collider& self, detail::TriggerCall kind, Collider& other) {
    if (notifyLists.size() <= notifyDepth) {
        notifyLists.resize(notifyDepth + 1);
    }
    const std::size_t depth = notifyDepth++;
    struct Leave {
        std::size_t& depth;
        ~Leave() { --depth; }
    } leave{notifyDepth};
    // Indexed, not held by reference: a nested call may grow the lists.
    bool taken = false;
    const auto callAll = [&](const SceneObject& object) {
        object.ComponentsInto(notifyLists[depth]);
        for (std::size_t i = 0; i < notifyLists[depth].size(); ++i) {
            taken |= detail::Lifecycle::CallTrigger(*notifyLists[depth][i], kind, other);
        }
    };
    SceneObject& owner = self.Owner();
    callAll(owner);
    if (self.IsAlive()) {
        if (Rigidbody* body = BodyOf(self); body != nullptr && &body->Owner() != &owner) {
            callAll(body->Owner());
        }
    }
    return taken;
}

bool PhysicsWorld::Impl::Dispatch(detail::TriggerCall kind, const Ref<Collider>& a,
                                  const Ref<Collider>& b) {
    if (Application::IsQuitting()) {
        return false;
    }
    Collider* ca = a.Get();
    Collider* cb = b.Get();
    if (ca == nullptr || cb == nullptr) {
        return false;
    }
    bool taken = Notify(*ca, kind, *cb);
    if (a.Get() != nullptr && b.Get() != nullptr) {
        taken |= Notify(*cb, kind, *ca);
    }
    return taken;
}

void PhysicsWorld::Impl::ReindexTriggers() {
    triggerIndex.Clear();
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        triggerIndex.Set(triggers[i].key, i);
    }
}

void PhysicsWorld::Impl::EndContactsOf(Collider& c) {
    std::vector<TriggerContact> ended;
    for (const TriggerContact& t : triggers) {
        if (t.rawA == &c || t.rawB == &c) {
            ended.push_back(t);
        }
    }
    if (ended.empty()) {
        return;
    }
    std::erase_if(triggers, [&](const TriggerContact& t) { return t.rawA == &c || t.rawB == &c; });
    ReindexTriggers();
    for (const TriggerContact& t : ended) {
        if (t.begun) {
            Dispatch(detail::TriggerCall::End, t.a, t.b);
        }
    }
}

void PhysicsWorld::Impl::NoteTrigger(const ColliderEntry& a, const ColliderEntry& b) {
    const std::uint64_t key = PairKey(a.id, b.id);
    if (const std::size_t at = triggerIndex.Find(key); at != detail::PairIndex::npos) {
        triggers[at].seen = stepCount;
        return;
    }
    // The older collider first, so the calls come in a stable order.
    Collider* first = a.id < b.id ? a.collider : b.collider;
    Collider* second = a.id < b.id ? b.collider : a.collider;
    triggerIndex.Set(key, triggers.size());
    triggers.push_back({first, second, first, second, key, false, stepCount});
}

void PhysicsWorld::Impl::ReportTriggers() {
    events.clear();
    bool removed = false;
    for (TriggerContact& t : triggers) {
        if (t.seen != stepCount && Resting(*t.rawA) && Resting(*t.rawB)) {
            // Neither moved nor changed since they last met: they still do.
            t.seen = stepCount;
        }
        if (t.seen == stepCount) {
            events.push_back({t.begun ? detail::TriggerCall::Continue : detail::TriggerCall::Begin,
                              t.key, t.a, t.b});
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
        const std::size_t at = triggerIndex.Find(ev.key);
        if (at == detail::PairIndex::npos) {
            continue;
        }
        TriggerContact& t = triggers[at];
        if (ev.kind == detail::TriggerCall::Begin) {
            if (t.begun) {
                continue;
            }
            t.begun = true;
            Dispatch(ev.kind, ev.a, ev.b);
            continue;
        }
        if (!t.begun) {
            continue;
        }
        // Continue: skipped while nobody can take it (no component that
        // takes one is on either object or the objects carrying their
        // bodies, and none became live since).
        const Rigidbody* bodyA = BodyOf(*t.rawA);
        const Rigidbody* bodyB = BodyOf(*t.rawB);
        if (t.quiet && t.quietLiveChanges == detail::Lifecycle::LiveChanges() &&
            t.quietBodyA == bodyA && t.quietBodyB == bodyB) {
            continue;
        }
        const std::uint64_t liveChanges = detail::Lifecycle::LiveChanges();
        const bool taken = Dispatch(ev.kind, ev.a, ev.b);
        // The handlers may have ended contacts: found again by its key.
        if (const std::size_t now = triggerIndex.Find(ev.key); now != detail::PairIndex::npos) {
            TriggerContact& after = triggers[now];
            after.quiet = !taken;
            after.quietLiveChanges = liveChanges;
            after.quietBodyA = bodyA;
            after.quietBodyB = bodyB;
        }
    }
}
}  // namespace Engine

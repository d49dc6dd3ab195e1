#include "engine/core/lifecycle.hpp"

#include <fmt/format.h>

#include <exception>
#include <span>

#include "engine/core/component.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/routine/routine_scheduler.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"

namespace Engine::detail {

namespace {
CallDepth& LifecycleCalls() {
    return Runtime::Current().Calls();
}

RoutineScheduler& LifecycleRoutines() {
    return Runtime::Current().Service<RoutineScheduler>();
}

struct DepthGuard {
    CallDepth& calls;
    DepthGuard() : calls(LifecycleCalls()) { calls.EnterCall(); }
    ~DepthGuard() { calls.LeaveCall(); }
};

// Writes the update walk's running flag of the component in update slot
// `slot` (see LifecycleState); called wherever its `_live` or `_started`
// changes.
void NoteRunning(std::int32_t slot, bool running) {
    if (slot >= 0) {
        Lifecycle::State().updateRunning[static_cast<std::size_t>(slot)] = running;
    }
}

// Outside every engine call an immediate destroy frees the memory at once;
// the lists are compacted at the next phase boundary, so that destroying
// many objects one by one stays linear.
void FreeIfIdle(LifecycleState& state) {
    if (LifecycleCalls().Idle()) {
        Lifecycle::FreeDestroyed(state);
    }
}
}  // namespace

LifecycleState& Lifecycle::State() {
    return Runtime::Current().Service<LifecycleState>();
}

void Lifecycle::Guarded(const std::function<void()>& call) {
    DepthGuard depth;
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(e.what());
    } catch (...) {
        Log::Error("unknown error");
    }
}

void Lifecycle::CallHook(Component& c, void (Component::*hook)()) {
    DepthGuard depth;
    try {
        (c.*hook)();
    } catch (const std::exception& e) {
        Log::Error(e.what());
    } catch (...) {
        Log::Error("unknown error");
    }
}

bool Lifecycle::CallTrigger(Component& c, TriggerCall kind, Collider& other) {
    if (!c.IsAlive() || !c._live || (kind == TriggerCall::Continue && !c._takesTriggerContinue)) {
        return false;
    }
    DepthGuard depth;
    try {
        switch (kind) {
            case TriggerCall::Begin:
                c.OnTriggerBegin(other);
                break;
            case TriggerCall::Continue:
                c.OnTriggerContinue(other);
                break;
            case TriggerCall::End:
                c.OnTriggerEnd(other);
                break;
        }
    } catch (const std::exception& e) {
        Log::Error(e.what());
    } catch (...) {
        Log::Error("unknown error");
    }
    return kind != TriggerCall::Continue || c._takesTriggerContinue;
}

void Lifecycle::ListForUpdate(LifecycleState& impl, Component& c) {
    c._updateSlot = static_cast<std::int32_t>(impl.updateList.size());
    impl.updateList.push_back(&c);
    impl.updateRunning.push_back(c._live && c._started);
}

void Lifecycle::Attached(Component& c) {
    LifecycleState& impl = State();
    if (c._wantsUpdate) {
        ListForUpdate(impl, c);
    }
    if (impl.batchDepth > 0) {
        impl.batchQueue.emplace_back(&c);
        return;
    }
    BringUp(c);
}

void Lifecycle::BringUp(Component& c) {
    if (!c.IsAlive() || c._destroying || !c._owner->ActiveInHierarchy()) {
        return;
    }
    if (!c._created) {
        c._created = true;
        CallHook(c, &Component::OnCreate);
    }
    if (c.IsAlive() && c._enabled && !c._live && c._owner->ActiveInHierarchy()) {
        c._live = true;
        ++s_liveChanges;
        NoteRunning(c._updateSlot, c._started);
        CallHook(c, &Component::OnEnable);
        if (c.IsAlive() && !c._started && c._startSlot < 0 && c._wantsUpdate) {
            LifecycleState& impl = State();
            c._startSlot = static_cast<std::int32_t>(impl.startList.size());
            impl.startList.push_back(&c);
        }
    }
}

void Lifecycle::Disable(Component& c) {
    if (c._live) {
        c._live = false;
        NoteRunning(c._updateSlot, false);
        CallHook(c, &Component::OnDisable);
    }
}

void Lifecycle::SetEnabled(Component& c, bool enabled) {
    if (c._enabled == enabled || !c.IsAlive()) {
        return;
    }
    c._enabled = enabled;
    if (enabled) {
        if (State().batchDepth == 0 || c._created) {
            BringUp(c);
        }
    } else {
        Disable(c);
    }
}

void Lifecycle::SetActive(SceneObject& o, bool active) {
    if (o._activeSelf == active || !o.IsAlive()) {
        return;
    }
    o._activeSelf = active;
    const Transform* parent = o._transform->Parent();
    // A root object counts as having an active parent.
    UpdateHierarchy(o, parent == nullptr || parent->Owner().ActiveInHierarchy());
}

void Lifecycle::UpdateHierarchy(SceneObject& o, bool parentActive) {
    const bool active = parentActive && o._activeSelf;
    if (active == o._activeInHierarchy || !o.IsAlive()) {
        return;
    }
    o._activeInHierarchy = active;
    LifecycleState& impl = State();
    // Callbacks may add components or children: walk what existed on entry.
    const std::size_t componentCount = o._components.size();
    for (std::size_t i = 0; i < componentCount && o.IsAlive(); ++i) {
        Component* c = o._components[i].get();
        if (c == nullptr || !c->IsAlive()) {
            continue;
        }
        if (active) {
            if (impl.batchDepth > 0 && !c->_created) {
                // The open batch brings it up with the rest of the hierarchy
                // (queued twice is harmless: bringing up is idempotent).
                impl.batchQueue.emplace_back(c);
                continue;
            }
            BringUp(*c);
        } else {
            Disable(*c);
            if (c->_routines.HasRoutines()) {
                LifecycleRoutines().StopAll(c->_routines);
            }
        }
    }
    // The children on entry, walked from a list kept for the whole walk
    // (deeper calls add theirs above and take them off again).
    std::vector<Transform*>& walk = impl.hierarchyWalk;
    const std::size_t begin = walk.size();
    walk.insert(walk.end(), o._transform->_children.begin(), o._transform->_children.end());
    const std::size_t end = walk.size();
    for (std::size_t i = begin; i < end; ++i) {
        Transform* child = walk[i];
        if (child->IsAlive() && o.IsAlive()) {
            UpdateHierarchy(child->Owner(), o._activeInHierarchy);
        }
    }
    walk.resize(begin);
}

void Lifecycle::RunStart(Component& c) {
    // Leaves the start list: it is compacted after the phase.
    State().startList[static_cast<std::size_t>(c._startSlot)] = nullptr;
    State().startListDirty = true;
    c._startSlot = -1;
    if (c._started || !c._live) {
        return;  // disabled before its start: queued again at its next enable
    }
    c._started = true;
    NoteRunning(c._updateSlot, true);
    CallHook(c, &Component::Start);
}

void Lifecycle::RunUpdates(LifecycleState& impl) {
    // One guard and one error handler around the whole walk: this is the
    // engine's hottest loop. An error ends that component's Update only; the
    // walk goes on with the next one.
    CallDepth& calls = LifecycleCalls();
    calls.EnterWalk();
    calls.EnterCall();
    // Read anew at every step: an Update may add components, and so move
    // both lists.
    std::vector<Component*>& list = impl.updateList;
    std::vector<std::uint8_t>& running = impl.updateRunning;
    const std::size_t count = list.size();
    std::size_t i = 0;
    while (i < count) {
        try {
            for (; i < count; ++i) {
                if (running[i] != 0) {  // live, started, and so not released
                    list[i]->Update();
                }
            }
        } catch (const std::exception& e) {
            Log::Error(e.what());
            ++i;
        } catch (...) {
            Log::Error("unknown error");
            ++i;
        }
    }
    calls.LeaveCall();
    calls.LeaveWalk();
}

void Lifecycle::DestroyNow(Object& object) {
    if (SceneObject* o = object.AsSceneObject()) {
        DestroyObjectNow(*o);
    } else if (Component* c = object.AsComponent()) {
        if (dynamic_cast<Transform*>(c) != nullptr) {
            Log::Error(
                fmt::format("Cannot destroy the Transform of \"{0}\"; destroy the object instead.",
                            c->Owner().Name()));
            return;
        }
        DestroyComponentNow(*c);
    }
    FreeIfIdle(State());
}

namespace {
void CollectSubtree(SceneObject& o, std::vector<SceneObject*>& out) {
    // Parents come before their children, which sets the order of the hooks in DestroyObjectNow.
    out.push_back(&o);
    for (Transform* child : o.GetTransform().Children()) {
        CollectSubtree(child->Owner(), out);
    }
}

void ReleaseSlot(std::vector<Component*>& list, std::int32_t& slot, bool& dirty) {
    if (slot >= 0) {
        list[static_cast<std::size_t>(slot)] = nullptr;
        slot = -1;
        dirty = true;
    }
}

void ReleaseUpdateSlot(LifecycleState& impl, std::int32_t& slot) {
    if (slot >= 0) {
        impl.updateRunning[static_cast<std::size_t>(slot)] = 0;
    }
    ReleaseSlot(impl.updateList, slot, impl.updateListDirty);
}
}  // namespace

void Lifecycle::Unlist(Component& c) {
    ReleaseUpdateSlot(State(), c._updateSlot);
}

void Lifecycle::Relist(Component& c) {
    if (c._wantsUpdate && c._updateSlot < 0 && !c._destroying) {
        ListForUpdate(State(), c);
    }
}

void Lifecycle::DestroyComponentNow(Component& c) {
    if (!c.IsAlive() || c._destroying) {
        return;
    }
    LifecycleState& impl = State();
    c._destroying = true;
    Disable(c);
    if (c._created) {
        CallHook(c, &Component::OnDestroy);
    }
    if (c._routines.HasRoutines()) {
        LifecycleRoutines().StopAll(c._routines);
    }
    ReleaseUpdateSlot(impl, c._updateSlot);
    ReleaseSlot(impl.startList, c._startSlot, impl.startListDirty);
    c.MarkDead();
    SceneObject& owner = *c._owner;
    for (auto& slot : owner._components) {
        if (slot.get() == &c) {
            impl.graveyard.push_back(std::move(slot));
            impl.objectsToCompact.push_back(&owner);
            break;
        }
    }
}

void Lifecycle::DestroyObjectNow(SceneObject& root) {
    if (!root.IsAlive() || root._destroying) {
        return;
    }
    LifecycleState& impl = State();
    // Most destroyed objects have no children: no list then. Otherwise the
    // subtree goes into the list kept for this depth of nested destroys.
    SceneObject* single[1] = {&root};
    std::span<SceneObject*> subtree(single);
    struct Nest {
        LifecycleState& impl;
        bool entered = false;
        ~Nest() {
            if (entered) {
                impl.subtrees[--impl.subtreeDepth].clear();
            }
        }
    } nest{impl};
    if (!root._transform->_children.empty()) {
        if (impl.subtrees.size() == impl.subtreeDepth) {
            impl.subtrees.emplace_back();
        }
        std::vector<SceneObject*>& descendants = impl.subtrees[impl.subtreeDepth++];
        nest.entered = true;
        CollectSubtree(root, descendants);
        // The buffer stays put while nested destroys use deeper lists.
        subtree = std::span<SceneObject*>(descendants);
    }
    for (SceneObject* o : subtree) {
        o->_destroying = true;
    }
    for (SceneObject* o : subtree) {
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            if (Component* c = o->_components[i].get(); c != nullptr && c->IsAlive()) {
                c->_destroying = true;
                Disable(*c);
            }
        }
    }
    for (SceneObject* o : subtree) {
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            if (Component* c = o->_components[i].get();
                c != nullptr && c->IsAlive() && c->_created) {
                CallHook(*c, &Component::OnDestroy);
            }
        }
    }
    for (SceneObject* o : subtree) {
        for (auto& slot : o->_components) {
            Component* c = slot.get();
            if (c == nullptr || !c->IsAlive()) {
                continue;
            }
            if (c->_routines.HasRoutines()) {
                LifecycleRoutines().StopAll(c->_routines);
            }
            ReleaseUpdateSlot(impl, c->_updateSlot);
            ReleaseSlot(impl.startList, c->_startSlot, impl.startListDirty);
            c->MarkDead();
        }
        o->_transform->MarkDead();
        o->MarkDead();
    }
    // Detach from the parent; the destroyed children keep their links.
    if (Transform* parent = root._transform->_parent) {
        std::erase(parent->_children, root._transform);
        root._transform->_parent = nullptr;
        // The destroyed children's world poses no longer go through `parent`.
        root._transform->Touch();
    }
    for (SceneObject* o : subtree) {
        impl.graveyard.push_back(o->_store->Release(*o));
    }
}

void Lifecycle::FreeDestroyed(LifecycleState& impl) {
    for (SceneObject* owner : impl.objectsToCompact) {
        // The owner may itself be destroyed; its list is compacted harmlessly
        // before it is freed below.
        std::erase(owner->_components, nullptr);
    }
    impl.objectsToCompact.clear();
    if (!impl.graveyard.empty()) {
        // Objects still listed for the end-of-frame destroy stay until that
        // list has let go of them. The two lists trade places, each keeping
        // its buffer.
        std::vector<std::unique_ptr<Object>>& dead = impl.graveyardSpare;
        dead.swap(impl.graveyard);
        for (auto& object : dead) {
            if (object->_destroyQueued) {
                impl.graveyard.push_back(std::move(object));
            }
        }
        // Freeing runs destructors, which are user code too (which frees
        // nothing meanwhile: no call is idle inside it).
        CallDepth& calls = LifecycleCalls();
        calls.EnterCall();
        dead.clear();
        calls.LeaveCall();
    }
}

void Lifecycle::Sweep(LifecycleState& impl) {
    FreeDestroyed(impl);
    if (impl.updateListDirty) {
        // The running flags move with their components.
        impl.updateListDirty = false;
        std::vector<Component*>& list = impl.updateList;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] != nullptr) {
                list[kept] = list[i];
                impl.updateRunning[kept] = impl.updateRunning[i];
                list[kept]->_updateSlot = static_cast<std::int32_t>(kept);
                ++kept;
            }
        }
        list.resize(kept);
        impl.updateRunning.resize(kept);
    }
    if (impl.startListDirty) {
        impl.startListDirty = false;
        std::erase(impl.startList, nullptr);
        for (std::size_t i = 0; i < impl.startList.size(); ++i) {
            impl.startList[i]->_startSlot = static_cast<std::int32_t>(i);
        }
    }
}

void Lifecycle::QueueDestroy(Object& object) {
    if (object.IsAlive() && !object._destroyQueued) {
        object._destroyQueued = true;
        State().pendingDestroy.push_back(&object);
    }
}

void Lifecycle::RunQueuedDestroys(LifecycleState& impl) {
    auto pending = std::move(impl.pendingDestroy);
    impl.pendingDestroy = std::move(impl.pendingDestroySpare);
    impl.pendingDestroy.clear();
    for (Object* object : pending) {
        object->_destroyQueued = false;
        if (object->IsAlive()) {
            DestroyNow(*object);
        }
    }
    pending.clear();
    impl.pendingDestroySpare = std::move(pending);
}

LifecycleBatch::LifecycleBatch() {
    LifecycleState& impl = Lifecycle::State();
    impl.batchDepth++;
    _queuedBefore = impl.batchQueue.size();
}

std::vector<Ref<Component>> LifecycleBatch::Withhold() {
    std::vector<Ref<Component>>& queue = Lifecycle::State().batchQueue;
    const auto from = queue.begin() + static_cast<std::ptrdiff_t>(_queuedBefore);
    std::vector<Ref<Component>> taken(from, queue.end());
    queue.erase(from, queue.end());
    for (const Ref<Component>& ref : taken) {
        if (Component* c = ref.Get()) {
            Lifecycle::Unlist(*c);
        }
    }
    return taken;
}

void LifecycleBatch::BringUpWith(const std::vector<Ref<Component>>& withheld) {
    std::vector<Ref<Component>>& queue = Lifecycle::State().batchQueue;
    for (const Ref<Component>& ref : withheld) {
        if (Component* c = ref.Get()) {
            Lifecycle::Relist(*c);
        }
    }
    queue.insert(queue.end(), withheld.begin(), withheld.end());
}

LifecycleBatch::~LifecycleBatch() {
    LifecycleState& impl = Lifecycle::State();
    if (--impl.batchDepth > 0) {
        return;
    }
    auto queue = std::move(impl.batchQueue);
    impl.batchQueue.clear();
    for (const Ref<Component>& ref : queue) {
        if (Component* c = ref.Get()) {
            Lifecycle::BringUp(*c);
        }
    }
}

}  // namespace Engine::detail

namespace Engine {

void Destroy(Object* object) {
    if (object != nullptr) {
        detail::Lifecycle::QueueDestroy(*object);
    }
}

void DestroyImmediate(Object* object) {
    if (object != nullptr && object->IsAlive()) {
        detail::Lifecycle::DestroyNow(*object);
    }
}

}  // namespace Engine

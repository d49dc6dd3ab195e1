/*
 * Runs the frame loop and owns the runtime's set-up and teardown. Systems register into one
 * process-wide list sorted by phase and order; Tick goes through the phases in sequence, doing the
 * engine's own work for a phase before calling that phase's systems. Destroyed objects are freed
 * by Sweep between these steps, and two counters, callDepth and iteratingPhase, hold it off while
 * user code or a list walk is on the stack. The destructor runs the Quit systems, then empties the
 * scenes, then releases the services.
 */
#include "engine/runtime/runtime.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/core/lifecycle.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/random.hpp"
#include "engine/runtime/runtime_impl.hpp"
#include "engine/runtime/service_system.hpp"
#include "engine/runtime/startup_hooks.hpp"
#include "engine/runtime/startup_profile.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_internal.hpp"

namespace Engine {

namespace detail {
void RunSceneOperations();
}

namespace {
// Plain systems take the runtime; service systems take their service, which
// each runtime resolves once (Runtime::Impl::systemServices).
struct SystemEntry {
    FramePhase phase;
    int order;
    // Either function is set, or resolve and call are; RunSystems tells the two kinds apart by
    // call being null.
    SystemFunction function;
    detail::ServiceResolver resolve;
    detail::ServiceCall call;
    const char* name;
};
struct SystemList {
    std::vector<SystemEntry> entries;  // by phase, then by order
    // Bumped by every registration: the runtimes' resolved services are
    // indexed like `entries`.
    int version = 0;
};
// A function-local static, so that registrations from static initialisers in other source files
// find the list constructed, whatever order those files initialise in.
SystemList& Systems() {
    static SystemList systems;
    return systems;
}

bool AddSystem(SystemEntry entry) {
    auto& systems = Systems();
    systems.entries.push_back(entry);
    // The stable sort keeps registration order between systems of equal phase and order.
    // RunSystems relies on the list being sorted by phase to stop early.
    std::stable_sort(systems.entries.begin(), systems.entries.end(),
                     [](const SystemEntry& a, const SystemEntry& b) {
                         return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
                     });
    ++systems.version;
    return true;
}

void RunSystems(Runtime& runtime, FramePhase phase) {
    Runtime::Impl& impl = runtime.Internals();
    const SystemList& systems = Systems();
    const std::size_t count = systems.entries.size();
    // A registration can shift the indices, which would pair a cached service with the wrong
    // system, so the whole cache is dropped and resolved again. The cached version starts at -1
    // and the list's at 0, so a new runtime sizes its cache on the first pass.
    if (impl.systemsVersion != systems.version) {
        impl.systemServices.assign(count, nullptr);
        impl.systemsVersion = systems.version;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const SystemEntry& s = systems.entries[i];
        if (s.phase != phase) {
            if (s.phase > phase) {
                break;
            }
            continue;
        }
        // While this is above zero, Sweep does nothing, so objects destroyed by a system stay
        // allocated until it returns. Both handlers swallow the exception, so the decrement below
        // is reached after a throw too, and the next system still runs.
        impl.callDepth++;
        try {
            if (s.call != nullptr) {
                void*& service = impl.systemServices[i];
                if (service == nullptr) {
                    service = s.resolve(runtime);
                }
                s.call(service);
            } else {
                s.function(runtime);
            }
        } catch (const std::exception& e) {
            Log::Error(e.what());
        } catch (...) {
            Log::Error("unknown error");
        }
        impl.callDepth--;
    }
}

// Visits the entries present at the start: if a list of 3 grows to 5 during the walk, only indices
// 0 to 2 are visited. Indexing stays valid when an append reallocates the vector, and the raised
// counter keeps a sweep from compacting it.
template <class F>
void WalkList(Runtime::Impl& impl, std::vector<Component*>& list, F&& f) {
    impl.iteratingPhase++;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* c = list[i]) {
            f(*c);
        }
    }
    impl.iteratingPhase--;
}
}  // namespace

bool RegisterSystem(FramePhase phase, int order, SystemFunction function, const char* name) {
    return AddSystem({phase, order, function, nullptr, nullptr, name});
}

bool detail::RegisterServiceSystem(FramePhase phase, int order, ServiceResolver resolve,
                                   ServiceCall call, const char* name) {
    return AddSystem({phase, order, nullptr, resolve, call, name});
}

Runtime::Runtime(RuntimeOptions options) : _options(options), _impl(std::make_unique<Impl>()) {
    // Throwing here leaves s_current on the first runtime, because the destructor does not run for
    // an object whose constructor threw.
    if (s_current != nullptr) {
        throw std::logic_error("Only one Engine::Runtime may exist at a time.");
    }
    s_current = this;
    if (_options.seed) {
        Random::Seed(*_options.seed);
    }
}

Runtime::~Runtime() {
    Impl& impl = *_impl;
    impl.quitting = true;
    RunSystems(*this, FramePhase::Quit);
    detail::Lifecycle::RunQueuedDestroys(impl);
    // Everything goes, the persistent scene last, with its callbacks.
    auto scenes = std::move(impl.scenes);
    impl.scenes.clear();
    for (auto& scene : scenes) {
        detail::ClearScene(*scene);
    }
    if (impl.persistent) {
        detail::ClearScene(*impl.persistent);
    }
    impl.routines.Clear();
    // Destroyed objects are freed while the scenes they refer to still exist; the scenes
    // themselves go next.
    impl.Sweep();
    scenes.clear();
    impl.persistent.reset();
    impl.Sweep();
    // Services go after the objects that may use them, newest first.
    // One that asks for a service gone already gets a new one, gone next.
    while (!_servicesOwned.empty()) {
        auto [slot, service] = std::move(_servicesOwned.back());
        _servicesOwned.pop_back();
        // Cleared before the service is destroyed, so that its destructor cannot be handed the
        // dying object by Service.
        _serviceSlots[slot] = nullptr;
        service.reset();
    }
    // Cleared last: callbacks and destructors run above may still call Runtime::Current.
    s_current = nullptr;
}

void Runtime::ThrowNoRuntime() {
    throw std::logic_error("No Engine::Runtime exists.");
}

std::size_t Runtime::NextServiceSlot() {
    static std::size_t next = 0;
    return next++;
}

void Runtime::AddService(std::size_t slot, std::shared_ptr<void> service) {
    // Slot numbers are shared by the whole process, so a runtime may meet a high one first: slot 5
    // on an empty vector grows it to 6, and the nulls in 0 to 4 read as not created yet.
    if (slot >= _serviceSlots.size()) {
        _serviceSlots.resize(slot + 1, nullptr);
    }
    _serviceSlots[slot] = service.get();
    _servicesOwned.emplace_back(slot, std::move(service));
}

void Runtime::Start() {
    {
        // The inner scope ends this step before the next one begins, so hook time is not counted
        // in the first scene's.
        StartupProfile::Step step("runtime: start-up hooks");
        StartupHooks::RunOnce();
    }
    StartupProfile::Step step("runtime: first scene");
    if (_options.loadFirstScene && !SceneManager::BuildList().empty()) {
        try {
            SceneManager::LoadScene(0);
        } catch (const std::exception& e) {
            // A failed load is logged and Start returns normally, without the first scene.
            Log::Error(e.what());
        }
    }
}

void Runtime::SetPointerSource(std::shared_ptr<PointerSource> source) {
    _impl->pointerSource = std::move(source);
}

bool Runtime::QuitRequested() const {
    return _impl->quitRequested;
}

namespace {
// Adds the time since the previous mark to a phase, when phases are timed.
class PhaseClock {
public:
    PhaseClock(bool enabled, std::array<double, Runtime::PhaseCount>& seconds)
        : _enabled(enabled), _seconds(seconds) {
        if (_enabled) {
            _last = std::chrono::steady_clock::now();
        }
    }
    // Charges all time since the previous mark to the given phase, so each call must directly
    // follow that phase's work. Marks at 2 ms and 5 ms give 2 ms to the first phase and 3 ms to
    // the second.
    void Mark(FramePhase phase) {
        if (_enabled) {
            const auto now = std::chrono::steady_clock::now();
            _seconds[static_cast<std::size_t>(phase)] +=
                std::chrono::duration<double>(now - _last).count();
            _last = now;
        }
    }

private:
    bool _enabled;
    std::array<double, Runtime::PhaseCount>& _seconds;
    std::chrono::steady_clock::time_point _last;
};
}  // namespace

void Runtime::Tick() {
    Impl& impl = *_impl;
    PhaseClock phases(_options.timePhases, _phaseSeconds);
    // Time.
    if (_options.fixedStep) {
        impl.unscaledDelta = *_options.fixedStep;
        impl.realtime += impl.unscaledDelta;
    } else {
        const auto now = std::chrono::steady_clock::now();
        const double dt = std::chrono::duration<double>(now - impl.lastTick).count();
        impl.lastTick = now;
        // A long stall (a breakpoint, a hidden tab) must not become one huge step.
        impl.unscaledDelta = static_cast<float>(std::min(dt, 1.0 / 3.0));
        // Measured from the start instead of summed, so the cap above does not apply: a 2 s stall
        // adds 2 s here but only a third of a second to unscaledDelta.
        impl.realtime = std::chrono::duration<double>(now - impl.startedAt).count();
    }
    impl.delta = impl.unscaledDelta * impl.timeScale;
    impl.elapsed += impl.delta;
    impl.frame++;
    RunSystems(*this, FramePhase::Time);
    phases.Mark(FramePhase::Time);

    // Input.
    if (impl.pointerSource) {
        const bool wasHeld = impl.pointer.held;
        impl.pointer = impl.pointerSource->Sample(impl.elapsed);
        // A change of held between frames marks a press or release. The sample's own flags cover a
        // click that begins and ends between two frames, where held is false both times.
        impl.pointerPressed = impl.pointer.pressedSinceLast || (impl.pointer.held && !wasHeld);
        impl.pointerReleased = impl.pointer.releasedSinceLast || (!impl.pointer.held && wasHeld);
    } else {
        // Without a source no new sample arrives, so these are reset to keep an old press from
        // being reported again every frame.
        impl.pointerPressed = impl.pointerReleased = false;
        impl.pointer.keysPressed.clear();
    }
    RunSystems(*this, FramePhase::Input);
    phases.Mark(FramePhase::Input);

    RunSystems(*this, FramePhase::Physics);
    impl.Sweep();
    phases.Mark(FramePhase::Physics);

    if (!impl.startList.empty()) {
        WalkList(impl, impl.startList, [](Component& c) { detail::Lifecycle::RunStart(c); });
    }
    RunSystems(*this, FramePhase::Start);
    impl.Sweep();
    phases.Mark(FramePhase::Start);

    detail::Lifecycle::RunUpdates(impl);
    RunSystems(*this, FramePhase::Update);
    impl.Sweep();
    phases.Mark(FramePhase::Update);

    // Holds off sweeping until the scheduler returns, so that objects destroyed by a routine are
    // not freed under it.
    impl.iteratingPhase++;
    impl.routines.RunPhase();
    impl.iteratingPhase--;
    RunSystems(*this, FramePhase::Routines);
    impl.Sweep();
    phases.Mark(FramePhase::Routines);

    for (FramePhase phase : {FramePhase::Tweens, FramePhase::Presentation, FramePhase::Render}) {
        RunSystems(*this, phase);
        impl.Sweep();
        phases.Mark(phase);
    }

    // End of frame: deferred destroys, then scene operations (which may
    // destroy more), until nothing is left.
    for (int round = 0;
         round < 8 && (!impl.pendingDestroy.empty() || !impl.sceneOperations.empty()); ++round) {
        // An object queued for destruction by a scene operation in one round is destroyed in the
        // next. The limit of 8 rounds keeps callbacks that go on queuing work from hanging the
        // frame; the rest waits for a later one.
        detail::Lifecycle::RunQueuedDestroys(impl);
        impl.Sweep();
        detail::RunSceneOperations();
    }
    RunSystems(*this, FramePhase::EndOfFrame);
    impl.Sweep();
    phases.Mark(FramePhase::EndOfFrame);

    // Real-time runs honour the requested frame rate when nothing else paces them.
    if (!_options.fixedStep && impl.targetFrameRate > 0 && _options.paceFrames) {
        // The wait counts from the start of this tick, so work is included: at 50 frames per
        // second, 12 ms of work leaves about 8 ms of sleep, and a frame over 20 ms does not sleep.
        const auto frameLength = std::chrono::duration<double>(1.0 / impl.targetFrameRate);
        const auto next =
            impl.lastTick +
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameLength);
        std::this_thread::sleep_until(next);
    }
}

void Runtime::RunFrames(int count) {
    // A quit request lets the current frame finish and skips the rest.
    for (int i = 0; i < count && !_impl->quitRequested; ++i) {
        Tick();
    }
}

void Runtime::RunFor(double seconds) {
    const double end = _impl->elapsed + seconds;
    // Counts scaled time: at a time scale of 0.5 with a step of 1/60, one second takes about 120
    // frames.
    while (_impl->elapsed < end && !_impl->quitRequested) {
        Tick();
    }
}

void Runtime::Impl::Sweep() {
    if (CanSweep()) {
        detail::Lifecycle::Sweep(*this);
    }
}

SceneObject& CreateObject(std::string name, Transform* parent) {
    // A parent decides the scene, so a child does not land in the active scene while its parent is
    // elsewhere.
    Scene& scene = parent != nullptr ? parent->Owner().GetScene() : SceneManager::ActiveScene();
    return scene.CreateObject(std::move(name), parent);
}

void Destroy(Object* object) {
    if (object != nullptr) {
        // Only queued here; Tick carries it out at the end of the frame.
        detail::Lifecycle::QueueDestroy(*object);
    }
}

void DestroyImmediate(Object* object) {
    // The alive check makes a second call on an object already destroyed, but not yet freed, do
    // nothing.
    if (object != nullptr && object->IsAlive()) {
        detail::Lifecycle::DestroyNow(*object);
    }
}

}  // namespace Engine

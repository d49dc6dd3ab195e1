/*
 * Runs the frame loop and owns what lasts as long as one runtime: the clock, the pointer, the
 * services and the object world. A runtime is constructed, started once, then ticked singly or
 * through RunFrames and RunFor. Each tick advances the clock, samples the pointer, then goes
 * through the phases in a fixed order; in the start, update and routine phases the world works
 * before the registered systems. The destructor runs the quit systems, then takes down the world,
 * then the services.
 */
#include "engine/runtime/runtime.hpp"

#include <fmt/format.h>

#include <array>
#include <chrono>
#include <stdexcept>

#include "engine/runtime/log.hpp"
#include "engine/runtime/random.hpp"
#include "engine/runtime/startup_hooks.hpp"
#include "engine/runtime/startup_profile.hpp"

namespace Engine {

namespace {
// A function-local static is made at first use, so a static initializer in another file can
// register its factory whatever order the files initialize in.
ObjectWorldFactory& WorldFactory() {
    static ObjectWorldFactory factory = nullptr;
    return factory;
}

// Set by each runtime: what outlives it (a report written at exit) still
// finds the program's folders.
std::string& LastApplicationName() {
    static std::string name(Application::DefaultName);
    return name;
}
}  // namespace

const std::string& Application::Name() {
    return LastApplicationName();
}

bool SetObjectWorldFactory(ObjectWorldFactory factory) {
    WorldFactory() = factory;
    return true;
}

Runtime::Runtime(RuntimeOptions options) : _options(options) {
    // These checks come before s_current is set: a constructor that throws runs no destructor,
    // which is what clears the pointer.
    if (s_current != nullptr) {
        throw std::logic_error("Only one Engine::Runtime may exist at a time.");
    }
    if (WorldFactory() == nullptr) {
        throw std::logic_error("No object world is linked into this program.");
    }
    if (!Application::IsValidName(_options.applicationName)) {
        throw std::invalid_argument(
            fmt::format("\"{0}\" cannot name the application: use 1 to 64 letters, digits, "
                        "'.', '-' and '_' (it names the folders of its preferences and caches).",
                        _options.applicationName));
    }
    // Set ahead of the factory call, so code run while the world is built can already use
    // Current() and Service().
    s_current = this;
    LastApplicationName() = _options.applicationName;
    if (_options.seed) {
        Random::Seed(*_options.seed);
    }
    _world = WorldFactory()(*this);
}

Runtime::~Runtime() {
    // Set first, so quit systems and shutdown callbacks see Quitting() as true while the world and
    // services still exist.
    _quitting = true;
    _systems.Run(*this, FramePhase::Quit);
    _world->Shutdown();
    _world.reset();
    // Services go after the objects that may use them, newest first.
    // One that asks for a service gone already gets a new one, gone next.
    while (!_servicesOwned.empty()) {
        // The entry leaves the list before its service is destroyed, because that destructor may
        // call Service() and append to the same list.
        auto [slot, service] = std::move(_servicesOwned.back());
        _servicesOwned.pop_back();
        _serviceSlots[slot] = nullptr;
        service.reset();
    }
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
    // Slot numbers are shared by the whole process, so a new runtime whose first service has slot
    // 5 grows the list to 6, nulls before it.
    if (slot >= _serviceSlots.size()) {
        _serviceSlots.resize(slot + 1, nullptr);
    }
    _serviceSlots[slot] = service.get();
    _servicesOwned.emplace_back(slot, std::move(service));
}

bool Runtime::Start() {
    {
        StartupProfile::Step step("runtime: start-up hooks");
        if (!StartupHooks::RunAll()) {
            return false;  // the hook logged why; nothing runs half-started
        }
    }
    StartupProfile::Step step("runtime: first scene");
    if (_options.loadFirstScene) {
        try {
            _world->LoadFirstScene();
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
    }
    return true;
}

void Runtime::SetPointerSource(std::shared_ptr<PointerSource> source) {
    _pointer.SetSource(std::move(source));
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
    // Consecutive marks share one boundary: marks 2 ms and 5 ms after construction add 2 ms to the
    // first phase and 3 ms to the second.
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
    ObjectWorld& world = *_world;
    PhaseClock phases(_options.timePhases, _phaseSeconds);

    _clock.Advance(_options.fixedStep);
    _systems.Run(*this, FramePhase::Time);
    phases.Mark(FramePhase::Time);

    _pointer.Sample(_clock.Elapsed());
    _systems.Run(*this, FramePhase::Input);
    phases.Mark(FramePhase::Input);

    _systems.Run(*this, FramePhase::Physics);
    world.Sweep();
    phases.Mark(FramePhase::Physics);

    world.RunStarts();
    _systems.Run(*this, FramePhase::Start);
    world.Sweep();
    phases.Mark(FramePhase::Start);

    world.RunUpdates();
    _systems.Run(*this, FramePhase::Update);
    world.Sweep();
    phases.Mark(FramePhase::Update);

    world.RunRoutines();
    _systems.Run(*this, FramePhase::Routines);
    world.Sweep();
    phases.Mark(FramePhase::Routines);

    for (FramePhase phase : {FramePhase::Tweens, FramePhase::Presentation, FramePhase::Render}) {
        _systems.Run(*this, phase);
        world.Sweep();
        phases.Mark(phase);
    }

    // End of frame: deferred destroys, then scene operations (which may
    // destroy more), until nothing is left.
    for (int round = 0; round < 8 && world.HasEndOfFrameWork(); ++round) {
        // At most eight rounds run, so operations that keep queuing more cannot hold the frame
        // forever; the rest waits for a later frame's end.
        world.RunEndOfFrameWork();
    }
    _systems.Run(*this, FramePhase::EndOfFrame);
    world.Sweep();
    phases.Mark(FramePhase::EndOfFrame);

    // Real-time runs honour the requested frame rate when nothing else paces them.
    if (!_options.fixedStep && _options.paceFrames) {
        _clock.WaitForNextFrame();
    }
}

void Runtime::RunFrames(int count) {
    for (int i = 0; i < count && !_quitRequested; ++i) {
        Tick();
    }
}

void Runtime::RunFor(double seconds) {
    const double end = _clock.Elapsed() + seconds;
    // Checked before each tick, so the last frame may overshoot: with 0.4 s frames, RunFor(1.0)
    // from zero runs three and stops near 1.2.
    while (_clock.Elapsed() < end && !_quitRequested) {
        Tick();
    }
}

}  // namespace Engine

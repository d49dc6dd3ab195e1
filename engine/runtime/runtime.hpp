#pragma once
// The runtime: the frame loop and the parts it runs. It owns the clock, the
// pointer and the subsystems' services; the objects, routines and scenes,
// which the layers above supply, it reaches as one ObjectWorld. One runtime
// exists at a time; the engine's free functions (Time, Input, SceneManager,
// Destroy, ...) act on it.
//
//   Engine::Runtime runtime({.fixedStep = 1.0f / 60.0f});
//   runtime.Start();            // start-up hooks, then build index 0
//   runtime.RunFrames(600);

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/application.hpp"
#include "engine/runtime/call_depth.hpp"
#include "engine/runtime/clock.hpp"
#include "engine/runtime/frame_phase.hpp"
#include "engine/runtime/object_world.hpp"
#include "engine/runtime/pointer_input.hpp"
#include "engine/runtime/system_runner.hpp"

namespace Engine {

struct RuntimeOptions {
    // The program's name as folders know it: its preferences go to
    // ~/.local/share/<name>, its caches to ~/.cache/<name>, and a window
    // without a title of its own shows it. Letters, digits, '.', '-' and '_'.
    std::string applicationName = std::string(Application::DefaultName);
    // Simulated seconds per frame; without it the clock follows real time.
    std::optional<float> fixedStep;
    // Seeds the shared random generator when set.
    std::optional<std::uint64_t> seed;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    // Load build index 0 in Start() when the build list is not empty.
    bool loadFirstScene = true;
    // Real-time runs without a display sleep to honour the target frame rate.
    bool paceFrames = false;
    // Measure the wall-clock seconds each frame phase takes (benchmarks).
    bool timePhases = false;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current() {
        if (s_current == nullptr) {
            ThrowNoRuntime();
        }
        return *s_current;
    }
    static bool Exists() { return s_current != nullptr; }

    const RuntimeOptions& Options() const { return _options; }

    // Runs the start-up hooks, then loads the first scene; call it once.
    // Each runtime runs the hooks anew (the framework boots per runtime). A
    // hook that stops (its error logged) stops the start before any scene
    // loads, and Start gives false.
    bool Start();
    // One frame, every phase in order.
    void Tick();
    void RunFrames(int count);
    // Runs frames until simulated time has advanced by `seconds`.
    void RunFor(double seconds);
    bool QuitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }
    // From the start of the runtime's end.
    bool Quitting() const { return _quitting; }

    void SetPointerSource(std::shared_ptr<PointerSource> source);

    Clock& GetClock() { return _clock; }
    const PointerInput& Pointer() const { return _pointer; }
    CallDepth& Calls() { return _calls; }

    // With RuntimeOptions::timePhases, the seconds spent in each phase so
    // far, indexed by FramePhase (the phase's systems and its engine work).
    static constexpr std::size_t PhaseCount = 11;
    const std::array<double, PhaseCount>& PhaseSeconds() const { return _phaseSeconds; }

    // Per-runtime state of a subsystem, created on first use and destroyed
    // with the runtime (after every scene object, newest first). Constant
    // time: each service type has its own slot.
    template <class T>
    T& Service();

private:
    [[noreturn]] static void ThrowNoRuntime();
    static inline Runtime* s_current = nullptr;

    // The slot of each service type, numbered in the order the types are
    // first asked for in the process.
    static std::size_t NextServiceSlot();
    template <class T>
    static std::size_t ServiceSlot() {
        static const std::size_t slot = NextServiceSlot();
        return slot;
    }
    void AddService(std::size_t slot, std::shared_ptr<void> service);

    RuntimeOptions _options;
    Clock _clock;
    PointerInput _pointer;
    CallDepth _calls;
    SystemRunner _systems;
    bool _quitRequested = false;
    bool _quitting = false;
    std::vector<void*> _serviceSlots;  // by slot; null until created
    // In creation order, with their slots.
    std::vector<std::pair<std::size_t, std::shared_ptr<void>>> _servicesOwned;
    std::array<double, PhaseCount> _phaseSeconds{};
    // Made after the services above it; its own parts are services.
    std::unique_ptr<ObjectWorld> _world;
};

template <class T>
T& Runtime::Service() {
    const std::size_t slot = ServiceSlot<T>();
    if (slot < _serviceSlots.size() && _serviceSlots[slot] != nullptr) [[likely]] {
        return *static_cast<T*>(_serviceSlots[slot]);
    }
    auto service = std::make_shared<T>();
    T& created = *service;
    AddService(slot, std::move(service));
    return created;
}

}  // namespace Engine

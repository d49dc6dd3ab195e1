#pragma once
// The runtime: owns the scenes, the frame loop and the subsystems' state.
// One runtime exists at a time; the engine's free functions (Time, Input,
// SceneManager, Destroy, ...) act on it.
//
//   Engine::Runtime runtime({.fixedStep = 1.0f / 60.0f});
//   runtime.Start();            // start-up hooks, then build index 0
//   runtime.RunFrames(600);

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

#include "engine/runtime/application.hpp"
#include "engine/runtime/frame_phase.hpp"

namespace Engine {

class PointerSource;

struct RuntimeOptions {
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

    // Runs the start-up hooks (once per process) and loads the first scene.
    void Start();
    // One frame, every phase in order.
    void Tick();
    void RunFrames(int count);
    // Runs frames until simulated time has advanced by `seconds`.
    void RunFor(double seconds);
    bool QuitRequested() const;

    void SetPointerSource(std::shared_ptr<PointerSource> source);

    // With RuntimeOptions::timePhases, the seconds spent in each phase so
    // far, indexed by FramePhase (the phase's systems and its engine work).
    static constexpr std::size_t PhaseCount = 11;
    const std::array<double, PhaseCount>& PhaseSeconds() const { return _phaseSeconds; }

    // Per-runtime state of a subsystem, created on first use and destroyed
    // with the runtime (after every scene object).
    template <class T>
    T& Service();

    struct Impl;
    Impl& Internals() { return *_impl; }

private:
    [[noreturn]] static void ThrowNoRuntime();
    static inline Runtime* s_current = nullptr;

    void* FindService(std::type_index type) const;
    void AddService(std::type_index type, std::shared_ptr<void> service);

    RuntimeOptions _options;
    std::unique_ptr<Impl> _impl;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> _services;
    std::array<double, PhaseCount> _phaseSeconds{};
};

template <class T>
T& Runtime::Service() {
    if (void* found = FindService(typeid(T))) {
        return *static_cast<T*>(found);
    }
    auto service = std::make_shared<T>();
    T& ref = *service;
    AddService(typeid(T), std::move(service));
    return ref;
}

}  // namespace Engine

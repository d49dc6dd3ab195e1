// bench-links: engine_core
// Resuming a routine against a plain virtual call (the baseline), and the
// cost of creating and destroying scene objects.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/checked_run.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/routine/routine.hpp"
#include "engine/routine/routine_scheduler.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"

namespace {

struct Step {
    virtual ~Step() = default;
    virtual void Run() = 0;
};
struct Counter final : Step {
    int count = 0;
    [[gnu::noinline]] void Run() override { ++count; }
};
struct OtherCounter final : Step {
    int count = 0;
    [[gnu::noinline]] void Run() override { count += 2; }
};

Engine::RuntimeOptions Fixed() {
    Engine::RuntimeOptions options;
    options.fixedStep = 1.0f / 60.0f;
    return options;
}

// Baseline: one virtual call per step, to a target chosen at run time so
// that the compiler cannot devirtualise it.
void VirtualCall(benchmark::State& state) {
    Counter a;
    OtherCounter b;
    Step* step = state.range(0) == 0 ? static_cast<Step*>(&a) : static_cast<Step*>(&b);
    for (auto _ : state) {
        benchmark::DoNotOptimize(step);
        step->Run();
    }
    if (a.count + b.count / 2 != state.iterations()) {
        state.SkipWithError("a call did not run");
    }
}
BENCHMARK(VirtualCall)->Arg(0);

class Host : public Engine::Component {};

Engine::Routine Forever(int* count) {
    while (true) {
        ++*count;
        co_await Engine::NextFrame{};
    }
}

// Seconds per item, shown in the report as a time per resume or per call.
benchmark::Counter PerItem(benchmark::State& state, std::int64_t itemsPerIteration) {
    return benchmark::Counter(static_cast<double>(state.iterations() * itemsPerIteration),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The routine phase of one frame with N waiting routines: for each, the wait
// check and the resume. Measured through the scheduler's phase, not a whole
// frame; the figure to compare is the time per resume.
void RoutineResume(benchmark::State& state) {
    Engine::Log::ScopedCapture quiet;
    Engine::Runtime runtime(Fixed());
    auto& host = Engine::CreateObject("host").AddComponent<Host>();
    int count = 0;
    const auto routines = state.range(0);
    for (std::int64_t i = 0; i < routines; ++i) {
        host.StartRoutine(Forever(&count));
    }
    auto& clock = runtime.GetClock();
    auto& scheduler = runtime.Service<Engine::RoutineScheduler>();
    for (auto _ : state) {
        clock.Advance(0.0f);
        scheduler.RunPhase();
    }
    // Each routine ran its first step when it started, then once a phase.
    if (count != routines * (state.iterations() + 1)) {
        state.SkipWithError("a routine was not resumed in every phase");
    }
    state.counters["per_resume"] = PerItem(state, routines);
}
BENCHMARK(RoutineResume)->Arg(1)->Arg(1000);

// The engine's own virtual-call dispatch: the update phase calling Update on
// N live components (the per-call figure is the one to compare a routine
// resume with, since both walk an engine list).
class Ticker final : public Engine::Component {
public:
    int* count = nullptr;

protected:
    void Update() override { ++*count; }
};

void ComponentUpdate(benchmark::State& state) {
    Engine::Log::ScopedCapture quiet;
    Engine::Runtime runtime(Fixed());
    int count = 0;
    const auto components = state.range(0);
    for (std::int64_t i = 0; i < components; ++i) {
        Engine::CreateObject("ticker").AddComponent<Ticker>().count = &count;
    }
    runtime.Tick();  // their Start, and a first update
    auto& lists = Engine::detail::Lifecycle::State();
    for (auto _ : state) {
        Engine::detail::Lifecycle::RunUpdates(lists);
    }
    if (count != components * (state.iterations() + 1)) {
        state.SkipWithError("a component was not updated in every pass");
    }
    state.counters["per_call"] = PerItem(state, components);
}
BENCHMARK(ComponentUpdate)->Arg(1000);

// The bare coroutine resume, without the scheduler: the floor of any routine.
// With N routines, their handles are resumed in turn from a plain list, as a
// scheduler walks its routines (without any wait check).
void BareCoroutineResume(benchmark::State& state) {
    Engine::Log::ScopedCapture quiet;
    Engine::Runtime runtime(Fixed());
    int count = 0;
    std::vector<Engine::Routine> routines;
    std::vector<Engine::Routine::Handle> handles;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        routines.push_back(Forever(&count));
        handles.push_back(routines.back().RootHandle());
    }
    for (auto _ : state) {
        for (Engine::Routine::Handle handle : handles) {
            handle.resume();
        }
    }
    if (count != state.range(0) * state.iterations()) {
        state.SkipWithError("a coroutine was not resumed in every pass");
    }
    state.counters["per_resume"] = PerItem(state, state.range(0));
}
BENCHMARK(BareCoroutineResume)->Arg(1)->Arg(1000);

void RoutineStart(benchmark::State& state) {
    Engine::Log::ScopedCapture quiet;
    Engine::Runtime runtime(Fixed());
    auto& host = Engine::CreateObject("host").AddComponent<Host>();
    int count = 0;
    for (auto _ : state) {
        auto handle = host.StartRoutine(Forever(&count));
        host.StopRoutine(handle);
        runtime.Service<Engine::RoutineScheduler>().Sweep();
    }
    // Each start ran the routine's first step; each stop left nothing running.
    if (count != state.iterations() || runtime.Service<Engine::RoutineScheduler>().Count() != 0) {
        state.SkipWithError("a routine did not start, or did not stop");
    }
}
BENCHMARK(RoutineStart);

class Payload : public Engine::Component {
public:
    int value = 0;
};

// Creating 100,000 objects with one component each and destroying them at the
// end of a frame.
void CreateAndDestroy100k(benchmark::State& state) {
    Engine::Log::ScopedCapture quiet;
    Engine::Runtime runtime(Fixed());
    auto& scene = Engine::SceneManager::ActiveScene();
    std::int64_t destroyed = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) {
            auto& o = scene.CreateObject("object");
            o.AddComponent<Payload>();
        }
        for (Engine::SceneObject* o : scene.RootObjects()) {
            Engine::Destroy(o);
            ++destroyed;
        }
        runtime.Tick();
    }
    if (destroyed != 100000 * state.iterations() || scene.ObjectCount() != 0) {
        state.SkipWithError("an object was not made, or not destroyed");
    }
    state.counters["objects"] = 100000;
}
BENCHMARK(CreateAndDestroy100k)->Unit(benchmark::kMillisecond);

}  // namespace

CLAW_BENCHMARK_MAIN()

// bench-links: framework_fsm
// A full state machine transition between two states whose enter and exit
// routines do not wait, against calling the states' enter and exit work
// directly (the baseline), with the bare routine calls in between.

#include <benchmark/benchmark.h>

#include "bench/support/checked_run.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/routine/routine.hpp"
#include "engine/routine/routine_scheduler.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "framework/fsm/state_machine.hpp"

namespace {

namespace FSM = Quorvale::Ostrel::Common::FSM;

Engine::RuntimeOptions Fixed() {
    Engine::RuntimeOptions options;
    options.fixedStep = 1.0f / 60.0f;
    return options;
}

// A state whose enter and exit count, as plain calls and as routines that
// end at their first step (as the framework's base routines do).
class CountingState final : public FSM::IState {
public:
    int enters = 0;
    int exits = 0;

    [[gnu::noinline]] virtual void EnterNow() { ++enters; }
    [[gnu::noinline]] virtual void ExitNow() { ++exits; }

    FSM::IStateMachine* StateMachine() const override { return _machine; }
    bool IsStateEnabled() const override { return true; }
    bool IsCurrentState() const override { return _machine->CurrentState() == this; }
    void Setup(FSM::IStateMachine& machine) override { _machine = &machine; }
    Engine::Routine Enter() override {
        EnterNow();
        return Done();
    }
    Engine::Routine Exit() override {
        ExitNow();
        return Done();
    }

private:
    static Engine::Routine Done() { co_return; }
    FSM::IStateMachine* _machine = nullptr;
};

class Host final : public Engine::Component {};

// Baseline: the old state's exit and the new state's enter as two virtual calls.
void DirectEnterExit(benchmark::State& state) {
    CountingState a;
    CountingState b;
    CountingState* current = &a;
    CountingState* next = &b;
    for (auto _ : state) {
        benchmark::DoNotOptimize(current);
        current->ExitNow();
        next->EnterNow();
        std::swap(current, next);
    }
    if (a.enters + b.enters != state.iterations() || a.exits + b.exits != state.iterations()) {
        state.SkipWithError("a state was not entered or not left");
    }
}
BENCHMARK(DirectEnterExit);

// The states' Exit and Enter routines made and run to their end by hand,
// without a machine or host.
void StateRoutinesDirect(benchmark::State& state) {
    Engine::Log::ScopedCapture quiet;
    Engine::Runtime runtime(Fixed());
    CountingState a;
    CountingState b;
    FSM::IState* current = &a;
    FSM::IState* next = &b;
    for (auto _ : state) {
        benchmark::DoNotOptimize(current);
        Engine::Routine exit = current->Exit();
        exit.RootHandle().resume();
        Engine::Routine enter = next->Enter();
        enter.RootHandle().resume();
        std::swap(current, next);
    }
    if (a.enters + b.enters != state.iterations() || a.exits + b.exits != state.iterations()) {
        state.SkipWithError("a state's routine did not run");
    }
}
BENCHMARK(StateRoutinesDirect);

// The full transition: TransitionToNextState started on a host component
// (checks, exit routine, enter routine, new current state), which ends
// inside the start call; finished routines are swept as the frame does.
void MachineTransition(benchmark::State& state) {
    Engine::Log::ScopedCapture quiet;
    Engine::Runtime runtime(Fixed());
    auto& host = Engine::CreateObject("host").AddComponent<Host>();
    CountingState a;
    CountingState b;
    FSM::StateMachine machine({&a, &b}, &a);
    host.StartRoutine(machine.Start());
    auto& routines = runtime.Service<Engine::RoutineScheduler>();
    for (auto _ : state) {
        host.StartRoutine(machine.TransitionToNextState());
        routines.Sweep();
    }
    if (a.enters + b.enters != static_cast<int>(state.iterations()) + 1) {
        state.SkipWithError("a transition did not complete");
    }
}
BENCHMARK(MachineTransition);

}  // namespace
CLAW_BENCHMARK_MAIN()

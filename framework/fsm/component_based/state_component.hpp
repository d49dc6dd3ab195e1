#pragma once
// A state hosted by a scene component. The component is switched off when a
// machine sets it up, on when the machine enters it and off again when the
// machine leaves it, so its per-frame work runs only while the state is
// live. Derived states put their behaviour into OnEnter and OnExit (and
// Update) and ask their machine for transitions themselves:
//
//   class EntryState : public StateComponent {
//       void Update() override {
//           if (Engine::Input::PointerReleased()) {  // engine/runtime/input.hpp
//               StartRoutine(StateMachine()->TransitionToNextState());
//           }
//       }
//   };
//
// Switching the component off does not stop the routines it hosts, so a
// state may run the transition that leaves it on itself. A state component
// that no runner lists warns when it starts (its first frame); a derived
// state that overrides Start calls StateComponent::Start() first.

#include "engine/core/component.hpp"
#include "framework/fsm/i_state.hpp"
#include "framework/fsm/i_state_machine.hpp"
#include "framework/fsm/state_machine_link.hpp"

namespace Quorvale::Ostrel::Common::FSM::ComponentBased {

class StateComponent : public Engine::Component, public IState {
public:
    // Null until a machine sets this state up, and again once it is gone.
    IStateMachine* StateMachine() const override { return _stateMachine.Get(); }
    // The component's own enabled flag, read now.
    bool IsStateEnabled() const override { return Enabled(); }
    // False while no machine has set this state up.
    bool IsCurrentState() const override;
    // Keeps the machine, then switches the component off.
    void Setup(IStateMachine& stateMachine) override;
    // Switch the component on (off) at once, then return OnEnter (OnExit).
    Engine::Routine Enter() override;
    Engine::Routine Exit() override;

protected:
    StateComponent() = default;

    // Warns when no machine lists this state.
    void Start() override;

    // The base routines end at their first step without waiting.
    virtual Engine::Routine OnEnter();
    virtual Engine::Routine OnExit();

private:
    StateMachineLink<IStateMachine> _stateMachine;
};

}  // namespace Quorvale::Ostrel::Common::FSM::ComponentBased

/*
 * Polls for a pointer release each frame and starts the machine's transition to the next state as
 * a routine.
 */
#include "game/entry_state.hpp"

#include "engine/data/type_registry.hpp"
#include "engine/runtime/input.hpp"
#include "framework/fsm/i_state_machine.hpp"
#include "framework/utility/routine_extensions.hpp"
#include "game/core/button_release.hpp"

namespace Quorvale::Game {

void EntryState::Update() {
    // A release that belongs to a button is skipped, so using a button does not also leave this
    // state.
    if (!Engine::Input::PointerReleased() || Core::ReleaseBelongsToAButton()) {
        return;
    }
    if (Ostrel::Common::FSM::IStateMachine* machine = StateMachine()) {
        Ostrel::Common::Utility::Extensions::StartRoutineIn(machine->TransitionToNextState(),
                                                            *this);
    }
}

}  // namespace Quorvale::Game

ENGINE_REGISTER_COMPONENT(Quorvale::Game::EntryState);

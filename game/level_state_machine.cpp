/*
 * Registers the level's state machine type, naming the runner component as its base.
 */
#include "game/level_state_machine.hpp"

#include "engine/data/type_registry.hpp"

ENGINE_REGISTER_COMPONENT(
    Quorvale::Game::LevelStateMachine,
    inherits<Quorvale::Ostrel::Common::FSM::ComponentBased::StateMachineRunnerComponent>());

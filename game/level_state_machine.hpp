#pragma once
// The flow of one level: a state machine laid out on the level's objects,
// authored with its states in the order entry, gameplay, finish and the
// entry state as the initial state. Every transition moves to the next
// state, so the authored order is the flow. It builds its machine when
// created and starts it when the level starts.
//
//   {"$type": "LevelStateMachine", "_allStates": [{"$ref": "entry"}, {"$ref": "gameplay"},
//    {"$ref": "finish"}], "_initialState": {"$ref": "entry"}}

#include "framework/fsm/component_based/state_machine_runner_component.hpp"

namespace Quorvale::Game {

class LevelStateMachine final
    : public Ostrel::Common::FSM::ComponentBased::StateMachineRunnerComponent {};

}  // namespace Quorvale::Game

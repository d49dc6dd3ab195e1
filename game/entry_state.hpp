#pragma once
// The level's first state: waits for the first release of the pointer, then
// moves the machine on to gameplay. The transition runs on this state's own
// component, which the transition switches off on the way; switching a host
// off does not stop its routines.

#include "framework/fsm/component_based/state_component.hpp"

namespace Quorvale::Game {

class EntryState final : public Ostrel::Common::FSM::ComponentBased::StateComponent {
protected:
    void Update() override;
};

}  // namespace Quorvale::Game

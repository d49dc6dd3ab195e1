/*
 * Keeps two parallel vectors, typed here and plain in the base, filled together at construction so
 * that an index means the same state in either view.
 */
#pragma once
// The list of an input-driven machine: typed states, also seen as the plain
// StateList<IState> of the same objects.

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "framework/fsm/input_driven/i_state.hpp"
#include "framework/fsm/state_list.hpp"

namespace Quorvale::Ostrel::Common::FSM {

template <class TInput>
class StateList<InputDriven::IState<TInput>> : public StateList<IState> {
public:
    using State = InputDriven::IState<TInput>;

    StateList() = default;
    StateList(std::initializer_list<State*> states) : StateList(std::vector<State*>(states)) {}
    StateList(const std::vector<State*>& states) : _typed(states.begin(), states.end()) {
        FillPlain();
    }
    StateList(std::vector<StateRef<State>> states) : _typed(std::move(states)) { FillPlain(); }

    // Hides the base operator, which is not virtual: a call through StateList<IState>& reads
    // _states instead.
    State* operator[](std::size_t index) const { return _typed[index].Get(); }
    const StateRef<State>& RefAt(std::size_t index) const { return _typed[index]; }
    const std::vector<StateRef<State>>& Refs() const { return _typed; }

private:
    // Each constructor given states must run this once _typed is set; otherwise the base stays
    // empty and Count() returns 0.
    void FillPlain() { _states.assign(_typed.begin(), _typed.end()); }

    std::vector<StateRef<State>> _typed;
};

}  // namespace Quorvale::Ostrel::Common::FSM

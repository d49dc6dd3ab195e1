#pragma once
// A read-only list of states in a fixed order, as a machine holds it. The
// input-driven form, StateList<InputDriven::IState<TInput>>, derives from
// this one, so a typed list is also seen as a plain list of the same states.
//
//   StateList<IState> states{&entry, &gameplay, &finish};
//   IState* second = states[1];  // null once that state is destroyed

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "framework/fsm/i_state.hpp"
#include "framework/fsm/state_ref.hpp"

namespace Quorvale::Ostrel::Common::FSM {

template <class TState>
class StateList;

template <>
class StateList<IState> {
public:
    StateList() = default;
    StateList(std::initializer_list<IState*> states) : _states(states.begin(), states.end()) {}
    StateList(std::vector<IState*> states) : _states(states.begin(), states.end()) {}
    StateList(std::vector<StateRef<IState>> states) : _states(std::move(states)) {}

    int Count() const { return static_cast<int>(_states.size()); }
    std::size_t size() const { return _states.size(); }
    bool empty() const { return _states.empty(); }
    // The state at `index`, or null when it has been destroyed.
    IState* operator[](std::size_t index) const { return _states[index].Get(); }
    const StateRef<IState>& RefAt(std::size_t index) const { return _states[index]; }
    const std::vector<StateRef<IState>>& Refs() const { return _states; }

protected:
    std::vector<StateRef<IState>> _states;
};

}  // namespace Quorvale::Ostrel::Common::FSM

#pragma once
// Operations on lists of states. They compare states by identity (the very
// same object), never by value.

#include <cstddef>

#include "framework/fsm/state_list.hpp"

namespace Quorvale::Ostrel::Common::FSM::Extensions {

bool Contains(const StateList<IState>& source, const IState* item);
// Position of the first element that is `item`, or -1.
int IndexOf(const StateList<IState>& source, const IState* item);
// The position after `currentItem`, wrapping to 0 after the last; 0 for an
// item that is not listed. An empty list raises the non-negative modulo's
// zero-modulus error.
int GetNextIndexCircular(const StateList<IState>& source, const IState* currentItem);

// The state at GetNextIndexCircular; null when that state was destroyed.
template <class TState>
TState* GetNextItemCircular(const StateList<TState>& source, const IState* currentItem) {
    return source[static_cast<std::size_t>(GetNextIndexCircular(source, currentItem))];
}

}  // namespace Quorvale::Ostrel::Common::FSM::Extensions

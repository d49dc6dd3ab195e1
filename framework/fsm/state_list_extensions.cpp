/*
 * Finds states in a list by pointer identity; the membership test and the circular step both rest
 * on one linear search.
 */
#include "framework/fsm/state_list_extensions.hpp"

#include "framework/utility/number_extensions.hpp"
#include "framework/utility/reference_equality_comparer.hpp"

namespace Quorvale::Ostrel::Common::FSM {

bool Extensions::Contains(const StateList<IState>& source, const IState* item) {
    return IndexOf(source, item) >= 0;
}

int Extensions::IndexOf(const StateList<IState>& source, const IState* item) {
    const auto& identity = Utility::ReferenceEqualityComparer<IState>::Default();
    const auto& states = source.Refs();
    for (std::size_t i = 0; i < states.size(); ++i) {
        // Raw() still yields the pointer of a destroyed state, so such an entry can be found at
        // its position.
        if (identity.Equals(states[i].Raw(), item)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Extensions::GetNextIndexCircular(const StateList<IState>& source, const IState* currentItem) {
    // With three states, index 2 gives 3 modulo 3 = 0.
    return Utility::Extensions::ModuloNonNegative(IndexOf(source, currentItem) + 1, source.Count());
}

}  // namespace Quorvale::Ostrel::Common::FSM

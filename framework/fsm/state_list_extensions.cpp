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
    // IndexOf gives -1 up to Count() - 1, so only the wrap past the last
    // needs the modulo, which also refuses an empty list.
    const int next = IndexOf(source, currentItem) + 1;
    const int count = source.Count();
    if (next < count) {
        return next;
    }
    return count > 0 ? 0 : Utility::Extensions::ModuloNonNegative(next, count);
}

}  // namespace Quorvale::Ostrel::Common::FSM

#pragma once
// How a state holds the machine that set it up: it reads as null once that
// machine is gone (a runner destroyed before its states), so a state never
// reaches a destroyed machine. Machines of other kinds count as alive.

#include "framework/fsm/detail/machine_lifetime.hpp"

namespace Quorvale::Ostrel::Common::FSM {

template <class TMachine>
class StateMachineLink {
public:
    StateMachineLink() = default;
    explicit StateMachineLink(TMachine& machine) : _machine(&machine) {
        if (auto* owned = dynamic_cast<const detail::MachineLifetime*>(&machine)) {
            _lifetime = owned->Lifetime();
            _watched = true;
        }
    }

    TMachine* Get() const {
        if (_machine == nullptr || (_watched && _lifetime.expired())) {
            return nullptr;
        }
        return _machine;
    }

private:
    TMachine* _machine = nullptr;
    detail::MachineWatch _lifetime;
    bool _watched = false;
};

}  // namespace Quorvale::Ostrel::Common::FSM

#pragma once
// Framework-internal: a token that tells holders of a machine (its states,
// and routines that may outlive it on another host) whether it still exists.

#include <memory>

namespace Quorvale::Ostrel::Common::FSM::detail {

class MachineLifetime {
public:
    std::weak_ptr<const void> Lifetime() const { return _lifetime; }

protected:
    MachineLifetime() = default;
    ~MachineLifetime() = default;
    MachineLifetime(const MachineLifetime&) = delete;
    MachineLifetime& operator=(const MachineLifetime&) = delete;

private:
    std::shared_ptr<const int> _lifetime = std::make_shared<const int>(0);
};

}  // namespace Quorvale::Ostrel::Common::FSM::detail

#pragma once
// Starting routines on a host component. The routine's first step runs
// inside the call, up to its first wait; it ends when the host is destroyed
// or its scene object deactivated, not when the host is switched off.

#include "engine/core/component.hpp"
#include "engine/routine/routine.hpp"

namespace Quorvale::Ostrel::Common::Utility::Extensions {

inline Engine::RoutineHandle StartRoutineIn(Engine::Routine routine, Engine::Component& host) {
    return host.StartRoutine(std::move(routine));
}

}  // namespace Quorvale::Ostrel::Common::Utility::Extensions

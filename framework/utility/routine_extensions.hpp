#pragma once
// Starting routines on a host component. The routine's first step runs
// inside the call, up to its first wait; it ends when the host is destroyed
// or its scene object deactivated, not when the host is switched off.
//
//   Extensions::StartRoutineInGlobalSurrogate(LoadLevel(index));  // survives scene loads

#include "engine/core/component.hpp"
#include "engine/routine/routine.hpp"

namespace Quorvale::Ostrel::Common::Utility::Extensions {

inline Engine::RoutineHandle StartRoutineIn(Engine::Routine routine, Engine::Component& host) {
    return host.StartRoutine(std::move(routine));
}

// On the GlobalComponentSurrogate, created when there is none. While the
// application quits there is no host: raises an OstrelCommonException and
// the routine does not run.
Engine::RoutineHandle StartRoutineInGlobalSurrogate(Engine::Routine routine);
// On the active scene's SceneComponentSurrogate, created when it has none;
// raises like the global form while the application quits.
Engine::RoutineHandle StartRoutineInSceneSurrogate(Engine::Routine routine);

}  // namespace Quorvale::Ostrel::Common::Utility::Extensions

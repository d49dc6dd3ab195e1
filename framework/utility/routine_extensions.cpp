/*
 * Starts a routine on one of two shared hosts, a global one or one per scene. Each entry point
 * fetches its host and passes it with the routine to StartOn, which raises when the host is null.
 */
#include "framework/utility/routine_extensions.hpp"

#include <string>

#include "framework/core/ostrel_common_exception.hpp"
#include "framework/utility/global_component_surrogate.hpp"
#include "framework/utility/scene_component_surrogate.hpp"
#include "framework/utility/type_name.hpp"

namespace Quorvale::Ostrel::Common::Utility {

namespace {
template <class Host>
Engine::RoutineHandle StartOn(Host* host, Engine::Routine routine) {
    // Must come before the dereference below. The message takes the host's type from the template
    // parameter, so both entry points can share this check.
    if (host == nullptr) {
        throw Core::OstrelCommonException(
            "Extensions: There is no " + Utils::GetFormattedName<Host>() +
            " to run the routine on while the application is quitting; it does not run.");
    }
    return host->StartRoutine(std::move(routine));
}
}  // namespace

Engine::RoutineHandle Extensions::StartRoutineInGlobalSurrogate(Engine::Routine routine) {
    return StartOn(GlobalComponentSurrogate::Instance(), std::move(routine));
}

Engine::RoutineHandle Extensions::StartRoutineInSceneSurrogate(Engine::Routine routine) {
    return StartOn(SceneComponentSurrogate::Instance(), std::move(routine));
}

}  // namespace Quorvale::Ostrel::Common::Utility

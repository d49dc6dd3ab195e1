/*
 * Forwards a component's enabling to the lifecycle and its routines to the current runtime's
 * scheduler, with the component's own routine host telling its routines from others.
 */
#include "engine/core/component.hpp"

#include <fmt/format.h>

#include "engine/core/lifecycle.hpp"
#include "engine/routine/routine_scheduler.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"

namespace Engine {

namespace {
RoutineScheduler& ComponentRoutines() {
    return Runtime::Current().Service<RoutineScheduler>();
}
}  // namespace

Component::Component() = default;
Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _owner->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    detail::Lifecycle::SetEnabled(*this, enabled);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Destruction sets _destroying before OnDisable and OnDestroy run, while IsAlive() is still
    // true, so a routine started from those hooks is refused too.
    if (!IsAlive() || _destroying) {
        Log::Error("Cannot start a routine on a destroyed component.");
        return {};
    }
    // Deactivation clears this state before it calls OnDisable, so that hook cannot start one
    // either; a disabled component on an active object still can.
    if (!_owner->ActiveInHierarchy()) {
        Log::Error(
            fmt::format("Cannot start a routine on a component of \"{0}\": the object is inactive.",
                        _owner->Name()));
        return {};
    }
    return ComponentRoutines().Start(_routines, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    auto& routines = ComponentRoutines();
    // A handle whose task runs under another component's host is ignored.
    if (const auto* task = routines.Running(handle); task != nullptr && task->host == &_routines) {
        routines.Stop(handle);
    }
}

void Component::StopAllRoutines() {
    if (_routines.HasRoutines()) {
        ComponentRoutines().StopAll(_routines);
    }
}

}  // namespace Engine

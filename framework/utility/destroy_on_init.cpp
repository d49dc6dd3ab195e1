/*
 * Supplies the action that InitActionComponent triggers at the configured moment: log a warning,
 * then destroy the owning scene object, this component included.
 */
#include "framework/utility/destroy_on_init.hpp"

#include <fmt/format.h>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/runtime/log.hpp"

namespace Quorvale::Ostrel::Common::Utility {

void DestroyOnInit::PerformAction() {
    Engine::SceneObject& target = Owner();
    // This may refer to text held by the object itself, so both branches build their message
    // before destroying anything.
    const std::string& name = target.Name();
    if (immediate) {
        Engine::Log::Warning(
            fmt::format("DestroyOnInit: calling DestroyImmediate on {0} SceneObject.", name));
        // Takes effect during the call, so nothing after it may use `target`, `name` or this
        // component's members.
        Engine::DestroyImmediate(&target);
    } else {
        Engine::Log::Warning(
            fmt::format("DestroyOnInit: calling Destroy on {0} SceneObject.", name));
        Engine::Destroy(&target);
    }
}

}  // namespace Quorvale::Ostrel::Common::Utility

using Quorvale::Ostrel::Common::Utility::DestroyOnInit;
using Quorvale::Ostrel::Common::Utility::InitActionComponent;
ENGINE_REGISTER_COMPONENT(DestroyOnInit, field("actionTime", &InitActionComponent::actionTime),
                          field("immediate", &DestroyOnInit::immediate));

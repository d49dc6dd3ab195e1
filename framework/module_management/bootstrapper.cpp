#include "framework/module_management/bootstrapper.hpp"

#include "engine/runtime/startup_hooks.hpp"
#include "framework/module_management/module_registry.hpp"
#include "framework/utility/resource_extensions.hpp"

namespace Quorvale::Ostrel::Common::ModuleManagement {

void Bootstrapper::Bootstrap() {
    ModuleRegistry& registry = Utility::Utils::LoadSingleResource<ModuleRegistry>("");
    registry.Bootstrap();
}

struct BootstrapperHook {
    static void Run() { Bootstrapper::Bootstrap(); }
};

namespace {
// The engine writes an error raised here to the error log.
ENGINE_STARTUP_HOOK(BootFramework) {
    BootstrapperHook::Run();
}
}  // namespace

}  // namespace Quorvale::Ostrel::Common::ModuleManagement

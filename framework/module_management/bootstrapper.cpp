#include "framework/module_management/bootstrapper.hpp"

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/data/data_error.hpp"
#include "engine/data/resources.hpp"
#include "engine/runtime/startup_hooks.hpp"
#include "framework/module_management/module_registry.hpp"
#include "framework/utility/resource_extensions.hpp"

namespace Quorvale::Ostrel::Common::ModuleManagement {

namespace {

// The start of the one line that says where the boot stopped and why.
constexpr const char* BootStoppedAt = "the framework's boot stopped at ";

[[noreturn]] void Stop(const std::string& where, const std::string& reason) {
    throw std::runtime_error(BootStoppedAt + where + ": " + reason);
}

std::string AssetsFolder() {
    return "the assets folder " + Engine::Resources::Root().generic_string();
}

// The file of the module that raised, or the registry's when the module was
// made in code or the boot stopped at an empty slot.
std::string WhereItStopped(const ModuleRegistry& registry) {
    const Module* module = registry.StoppedAt();
    if (module != nullptr && !module->Path().empty()) {
        return module->Path();
    }
    return registry.Path().empty() ? std::string("the module registry") : registry.Path();
}

}  // namespace

void Bootstrapper::Bootstrap() {
    ModuleRegistry* registry = nullptr;
    try {
        registry = &Utility::Utils::LoadSingleResource<ModuleRegistry>("");
    } catch (const Engine::DataError& e) {
        // A file the search could not read: it names the file and the place.
        throw std::runtime_error(BootStoppedAt + std::string(e.what()));
    } catch (const std::exception& e) {
        Stop(AssetsFolder(), e.what());
    }
    try {
        registry->Bootstrap();
    } catch (const std::exception& e) {
        Stop(WhereItStopped(*registry), e.what());
    }
}

struct BootstrapperHook {
    static void Run() { Bootstrapper::Bootstrap(); }
};

namespace {
// The engine writes an error raised here to the error log and starts no
// scene.
ENGINE_STARTUP_HOOK(BootFramework) {
    BootstrapperHook::Run();
}
}  // namespace

}  // namespace Quorvale::Ostrel::Common::ModuleManagement

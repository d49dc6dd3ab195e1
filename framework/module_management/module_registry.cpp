#include "framework/module_management/module_registry.hpp"

#include <fmt/format.h>

#include "engine/data/type_registry.hpp"
#include "framework/core/ostrel_common_exception.hpp"

namespace Quorvale::Ostrel::Common::ModuleManagement {

namespace {
Module& ModuleAt(const std::vector<Engine::Ref<Module>>& modules, std::size_t slot) {
    Module* module = modules[slot].Get();
    if (module == nullptr) {
        // The slot number counts from 0, so the third entry is reported as slot 2.
        throw Core::OstrelCommonException(
            fmt::format("ModuleRegistry: No module at slot {0} of modules.", slot));
    }
    return *module;
}
}  // namespace

void ModuleRegistry::Bootstrap() {
    // Names the module being booted until its pass returns, so that an
    // error passing out leaves it named; an empty slot names none.
    auto boot = [this](std::size_t slot) -> Module& {
        _stoppedAt = nullptr;
        Module& module = ModuleAt(modules, slot);
        _stoppedAt = &module;
        return module;
    };
    for (std::size_t i = 0; i < modules.size(); ++i) {
        boot(i).Bootstrap();
    }
    for (std::size_t i = 0; i < modules.size(); ++i) {
        boot(i).BootstrapSecondPass();
    }
    _stoppedAt = nullptr;
}

}  // namespace Quorvale::Ostrel::Common::ModuleManagement

// Authored as {"$type": "ModuleRegistry", "modules": ["modules/a.json", ...]}.
ENGINE_REGISTER_ASSET(Quorvale::Ostrel::Common::ModuleManagement::ModuleRegistry,
                      field("modules",
                            &Quorvale::Ostrel::Common::ModuleManagement::ModuleRegistry::modules));

/*
 * Boots the authored modules in two full sweeps over the list, fetching each one through ModuleAt
 * so that an empty slot raises an error instead of being dereferenced.
 */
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
    for (std::size_t i = 0; i < modules.size(); ++i) {
        ModuleAt(modules, i).Bootstrap();
    }
    // Must stay a separate loop: for modules A and B, the second pass of A may rely on B having
    // finished its first.
    for (std::size_t i = 0; i < modules.size(); ++i) {
        ModuleAt(modules, i).BootstrapSecondPass();
    }
}

}  // namespace Quorvale::Ostrel::Common::ModuleManagement

// Authored as {"$type": "ModuleRegistry", "modules": ["modules/a.json", ...]}.
ENGINE_REGISTER_ASSET(Quorvale::Ostrel::Common::ModuleManagement::ModuleRegistry,
                      field("modules",
                            &Quorvale::Ostrel::Common::ModuleManagement::ModuleRegistry::modules));

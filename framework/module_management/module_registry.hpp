#pragma once
// The one registry asset: every module of the system, in boot order.

#include <vector>

#include "engine/core/asset.hpp"
#include "engine/core/ref.hpp"
#include "framework/module_management/module.hpp"

namespace Quorvale::Ostrel::Common::ModuleManagement {

class ModuleRegistry : public Engine::Asset {
public:
    using Engine::Asset::Asset;

    // Authored; holds no empty slots.
    std::vector<Engine::Ref<Module>> modules;

    // Framework-internal (the Bootstrapper calls it once per runtime; tests
    // and tools may boot a registry they built): the first pass over every
    // module in list order, then the second pass. An error raised by a module
    // passes out unchanged and stops the boot at that module; an empty slot
    // raises when the first pass reaches it.
    void Bootstrap();

    // The module whose pass raised out of the latest Bootstrap; null when
    // that boot ran through or stopped at an empty slot.
    const Module* StoppedAt() const { return _stoppedAt; }

private:
    const Module* _stoppedAt = nullptr;
};

}  // namespace Quorvale::Ostrel::Common::ModuleManagement

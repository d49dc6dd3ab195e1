#pragma once
// A module: a data asset with authored fields that lives for the whole
// process. Every module is listed in the ModuleRegistry, which boots them in
// two passes before the first scene loads: first every module's Bootstrap
// (which runs Init), then every module's BootstrapSecondPass (which runs
// InitSecondPass), each pass in list order.
//
// Concrete modules override Init and InitSecondPass only. In Init a module
// reaches only itself and the singleton modules listed before it; work that
// needs other modules or the event bus belongs in InitSecondPass.

#include "engine/core/asset.hpp"

namespace Quorvale::Ostrel::Common::ModuleManagement {

class ModuleRegistry;

class Module : public Engine::Asset {
public:
    using Engine::Asset::Asset;
    ~Module() override = default;

protected:
    // Framework-internal: called by the registry's boot only.
    virtual void Bootstrap() { Init(); }
    virtual void BootstrapSecondPass() { InitSecondPass(); }

    virtual void Init() {}
    virtual void InitSecondPass() {}

private:
    friend class ModuleRegistry;
};

}  // namespace Quorvale::Ostrel::Common::ModuleManagement

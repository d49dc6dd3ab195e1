#pragma once
// The static entry of the framework's boot. The engine runs it once per
// process, through its start-up hook, before the first scene loads: it loads
// the one ModuleRegistry asset of the resource store and boots it. No other
// code calls it; the hook's registration lives in bootstrapper.cpp, which the
// framework's object library always links.

namespace Quorvale::Ostrel::Common::ModuleManagement {

class Bootstrapper {
public:
    Bootstrapper() = delete;

private:
    friend struct BootstrapperHook;
    static void Bootstrap();
};

}  // namespace Quorvale::Ostrel::Common::ModuleManagement

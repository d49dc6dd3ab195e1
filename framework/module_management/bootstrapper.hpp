#pragma once
// The static entry of the framework's boot. The engine runs it when a
// runtime starts, through its start-up hook, before the first scene loads:
// it loads the one ModuleRegistry asset of the resource store and boots it.
// Each runtime boots anew, with the modules its own resource store loads.
// A boot that stops raises one line naming the file and the reason,
//
//   the framework's boot stopped at modules/x.json: <the module's error>
//
// and the engine then loads no scene. No other code calls it; the hook's
// registration lives in bootstrapper.cpp, which the framework's object
// library always links.

namespace Quorvale::Ostrel::Common::ModuleManagement {

class Bootstrapper {
public:
    Bootstrapper() = delete;

private:
    friend struct BootstrapperHook;
    static void Bootstrap();
};

}  // namespace Quorvale::Ostrel::Common::ModuleManagement

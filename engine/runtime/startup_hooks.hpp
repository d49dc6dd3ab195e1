#pragma once
// Functions that run when a runtime starts, before its first scene loads:
// once per runtime, so that a process may run one runtime after another and
// each starts as the first did. The framework's bootstrapper registers
// itself here.
//
//   ENGINE_STARTUP_HOOK(BootFramework) { ... }

namespace Engine::StartupHooks {

using Hook = void (*)();

bool Register(Hook hook, const char* name);
// Runs every registered hook in registration order (Runtime::Start calls
// it). A hook that raises stops the start there: its error is logged as one
// error line, the hooks after it do not run, and false is returned.
bool RunAll();

}  // namespace Engine::StartupHooks

#define ENGINE_STARTUP_HOOK(name)                          \
    static void name();                                    \
    [[maybe_unused]] static const bool name##_registered = \
        ::Engine::StartupHooks::Register(&name, #name);    \
    static void name()

#pragma once
// Functions that run once per process, before the first scene loads. The
// framework's bootstrapper registers itself here.
//
//   ENGINE_STARTUP_HOOK(BootFramework) { ... }

namespace Engine::StartupHooks {

using Hook = void (*)();

bool Register(Hook hook, const char* name);
// Runs every registered hook the first time it is called in a process; later
// calls do nothing. Errors raised by a hook are logged and the next one runs.
void RunOnce();
// Runs every hook again, whatever ran before (for tests and tools).
void RunAll();

}  // namespace Engine::StartupHooks

#define ENGINE_STARTUP_HOOK(name)                          \
    static void name();                                    \
    [[maybe_unused]] static const bool name##_registered = \
        ::Engine::StartupHooks::Register(&name, #name);    \
    static void name()

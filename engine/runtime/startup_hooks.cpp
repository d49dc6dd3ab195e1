/*
 * Keeps a process-wide list of hooks, filled through Register, and runs them in registration
 * order, logging what a hook throws before going on to the next.
 */
#include "engine/runtime/startup_hooks.hpp"

#include <exception>
#include <vector>

#include "engine/runtime/log.hpp"

namespace Engine::StartupHooks {

namespace {
struct Entry {
    Hook hook;
    const char* name;
};
std::vector<Entry>& Hooks() {
    static std::vector<Entry> hooks;
    return hooks;
}
bool g_ran = false;
}  // namespace

bool Register(Hook hook, const char* name) {
    Hooks().push_back({hook, name});
    return true;
}

void RunAll() {
    // Set before the loop, so that a hook calling RunOnce does not start the list again.
    g_ran = true;
    for (const Entry& entry : Hooks()) {
        try {
            entry.hook();
        } catch (const std::exception& e) {
            Log::Error(e.what());
        } catch (...) {
            Log::Error("unknown error");
        }
    }
}

void RunOnce() {
    if (!g_ran) {
        RunAll();
    }
}

}  // namespace Engine::StartupHooks

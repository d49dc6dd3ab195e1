/*
 * Keeps a process-wide list of start-up functions and runs them in order, turning the first
 * exception into a logged error and a false result.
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
// Built at first use, since hooks register from static initializers in other files.
std::vector<Entry>& Hooks() {
    static std::vector<Entry> hooks;
    return hooks;
}
}  // namespace

bool Register(Hook hook, const char* name) {
    Hooks().push_back({hook, name});
    return true;
}

bool RunAll() {
    for (const Entry& entry : Hooks()) {
        try {
            entry.hook();
        } catch (const std::exception& e) {
            Log::Error(e.what());
            return false;
        } catch (...) {
            Log::Error(std::string("start-up hook ") + entry.name + " stopped: unknown error");
            return false;
        }
    }
    return true;
}

}  // namespace Engine::StartupHooks

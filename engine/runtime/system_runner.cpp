/*
 * Keeps one process-wide, sorted list of systems and runs the slice that belongs to a phase.
 * Registration adds to the list and bumps its version; each runner compares that version with its
 * own and rebuilds its phase bounds and service cache when they differ. An exception from a system
 * is logged and the next system still runs.
 */
#include "engine/runtime/system_runner.hpp"

#include <algorithm>
#include <exception>

#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/runtime/service_system.hpp"

namespace Engine {

namespace {
// Plain systems take the runtime; service systems take their service.
struct SystemEntry {
    FramePhase phase;
    int order;
    SystemFunction function;
    detail::ServiceResolver resolve;
    detail::ServiceCall call;
    const char* name;
};
struct SystemList {
    std::vector<SystemEntry> entries;  // by phase, then by order
    // Bumped by every registration: the runtimes' resolved services are
    // indexed like `entries`.
    int version = 0;
};
SystemList& Systems() {
    static SystemList systems;
    return systems;
}

bool AddSystem(SystemEntry entry) {
    auto& systems = Systems();
    systems.entries.push_back(entry);
    // Being stable, the sort keeps systems of equal phase and order in registration order.
    std::stable_sort(systems.entries.begin(), systems.entries.end(),
                     [](const SystemEntry& a, const SystemEntry& b) {
                         return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
                     });
    ++systems.version;
    return true;
}
}  // namespace

bool RegisterSystem(FramePhase phase, int order, SystemFunction function, const char* name) {
    return AddSystem({phase, order, function, nullptr, nullptr, name});
}

bool detail::RegisterServiceSystem(FramePhase phase, int order, ServiceResolver resolve,
                                   ServiceCall call, const char* name) {
    return AddSystem({phase, order, nullptr, resolve, call, name});
}

void SystemRunner::Run(Runtime& runtime, FramePhase phase) {
    const SystemList& systems = Systems();
    if (_version != systems.version) {
        const std::size_t count = systems.entries.size();
        // Sorting may have moved entries to other indices, so cached pointers are dropped and
        // resolved again on next use.
        _services.assign(count, nullptr);
        std::size_t i = 0;
        // Entries with phases 0, 0, 2 give bounds 0, 2, 2, 3, so phase 1 spans 2 to 2 and runs
        // nothing.
        for (std::size_t p = 0; p < Phases; ++p) {
            _phaseBegin[p] = i;
            while (i < count && static_cast<std::size_t>(systems.entries[i].phase) == p) {
                ++i;
            }
        }
        _phaseBegin[Phases] = count;
        _version = systems.version;
    }
    const auto p = static_cast<std::size_t>(phase);
    const std::size_t end = _phaseBegin[p + 1];
    CallDepth& calls = runtime.Calls();
    for (std::size_t i = _phaseBegin[p]; i < end; ++i) {
        const SystemEntry& s = systems.entries[i];
        calls.EnterCall();
        try {
            if (s.call != nullptr) {
                void*& service = _services[i];
                // A resolver that throws leaves the cached pointer null, so the next run tries
                // again.
                if (service == nullptr) {
                    service = s.resolve(runtime);
                }
                s.call(service);
            } else {
                s.function(runtime);
            }
        } catch (const std::exception& e) {
            Log::Error(e.what());
        } catch (...) {
            Log::Error("unknown error");
        }
        // Reached after a caught exception too, which keeps enter and leave paired.
        calls.LeaveCall();
    }
}

}  // namespace Engine

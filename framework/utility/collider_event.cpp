/*
 * Connects operation names in authored data to typed component methods. RegisterOperation wraps a
 * method in a function that reports whether the component had the right type, and AddOperation
 * files it under its name in one table shared by all events. Invoke looks each binding's name up
 * there, then calls the listeners added by code.
 */
#include "framework/utility/collider_event.hpp"

#include <fmt/format.h>

#include <map>

#include "engine/data/type_registry.hpp"
#include "engine/runtime/log.hpp"

namespace Quorvale::Ostrel::Common::Utility {

namespace {
// A multimap, because unrelated component types may register the same name.
std::multimap<std::string, std::function<bool(Engine::Component&, Engine::Collider&)>, std::less<>>&
Operations() {
    static std::multimap<std::string, std::function<bool(Engine::Component&, Engine::Collider&)>,
                         std::less<>>
        operations;
    return operations;
}
}  // namespace

bool ColliderEvent::AddOperation(std::string name, Operation operation) {
    Operations().emplace(std::move(name), std::move(operation));
    return true;
}

void ColliderEvent::Invoke(Engine::Collider& other) const {
    // Copies, so that a handler may change the event while it runs.
    const auto bound = bindings;
    for (const ColliderEventBinding& binding : bound) {
        Engine::Component* target = binding.target.Get();
        if (target == nullptr) {
            continue;
        }
        bool called = false;
        auto [from, to] = Operations().equal_range(binding.operation);
        // Entries with equal names are tried in the order they were registered, and the first
        // whose type fits ends the search. If a base and a subclass both register "Open", a
        // subclass target gets whichever was registered first.
        for (auto it = from; it != to && !called; ++it) {
            called = it->second(*target, other);
        }
        if (!called) {
            Engine::Log::Warning(
                fmt::format("ColliderEvent: no operation named \"{0}\" on {1}. Ignoring.",
                            binding.operation, target->Name()));
        }
    }
    // Copied only after the bindings have run, so a listener added by a bound operation is already
    // called this time.
    const auto listeners = _listeners;
    for (const Listener& listener : listeners) {
        listener(other);
    }
}

ENGINE_REGISTER_TYPE(ColliderEventBinding, field("target", &ColliderEventBinding::target),
                     field("operation", &ColliderEventBinding::operation));
ENGINE_REGISTER_TYPE(ColliderEvent, field("bindings", &ColliderEvent::bindings));

}  // namespace Quorvale::Ostrel::Common::Utility

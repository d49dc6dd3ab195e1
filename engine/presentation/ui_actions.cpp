/*
 * Maps the names that buttons carry to callables. One table holds free actions, one per name; the
 * other holds method bindings, where a name may repeat for several component types. Both are
 * process-wide and built at first use, so a static initialiser elsewhere can register safely
 * before main. Has and IsBoundOn only look a name up, while Invoke and InvokeOn run what they find
 * under the lifecycle guard.
 */
#include "engine/presentation/ui_actions.hpp"

#include <fmt/format.h>

#include <map>
#include <vector>

#include "engine/core/lifecycle.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/runtime/log.hpp"

namespace Engine::UiActions {

namespace {
// std::less<> lets a string_view be looked up without building a std::string.
std::map<std::string, Action, std::less<>>& Actions() {
    static std::map<std::string, Action, std::less<>> actions;
    return actions;
}
struct MethodBinding {
    bool (*binds)(const Component&);
    MethodCall call;
};
std::multimap<std::string, MethodBinding, std::less<>>& Methods() {
    static std::multimap<std::string, MethodBinding, std::less<>> methods;
    return methods;
}
}  // namespace

void Register(std::string name, Action action) {
    // Registering a name again replaces its action.
    Actions()[std::move(name)] = std::move(action);
}

void Unregister(std::string_view name) {
    if (const auto it = Actions().find(name); it != Actions().end()) {
        Actions().erase(it);
    }
}

bool Has(std::string_view name) {
    return Actions().find(name) != Actions().end();
}

bool Invoke(std::string_view name) {
    const auto it = Actions().find(name);
    // An empty function counts as unregistered; calling it would throw std::bad_function_call.
    if (it == Actions().end() || !it->second) {
        Log::Error(fmt::format("UI action \"{0}\" is not registered.", name));
        return false;
    }
    const Action action = it->second;  // a copy: the action may re-register
    detail::Lifecycle::Guarded(action);
    return true;
}

void RegisterMethodCall(std::string name, bool (*binds)(const Component&), MethodCall call) {
    // Unlike Register, this adds to earlier bindings of the same name.
    Methods().emplace(std::move(name), MethodBinding{binds, std::move(call)});
}

bool IsBoundOn(const SceneObject& target, std::string_view method) {
    const auto range = Methods().equal_range(method);
    for (const Component* c : target.Components()) {
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second.binds(*c)) {
                return true;
            }
        }
    }
    return false;
}

bool InvokeOn(SceneObject& target, std::string_view method) {
    const auto range = Methods().equal_range(method);
    // Components form the outer loop, so when several could take the call, the object's component
    // order decides before registration order does.
    for (Component* c : target.Components()) {
        for (auto it = range.first; it != range.second; ++it) {
            bool ran = false;
            const MethodCall call = it->second.call;
            detail::Lifecycle::Guarded([&] { ran = call(*c); });
            if (ran) {
                return true;
            }
        }
    }
    Log::Error(fmt::format("UI action \"{0}\" is not bound for any component of \"{1}\".", method,
                           target.Name()));
    return false;
}

}  // namespace Engine::UiActions

#pragma once
// Operations that authored buttons call by name. A name is bound once per
// process, to a free function or to a method of a component type:
//
//   UiActions::Register("Quit", [] { Application::Quit(); });
//   UiActions::RegisterMethod<WinScreen>("OnNextLevelPressed", &WinScreen::OnNextLevelPressed);
//
// A button then names "Quit", or names "OnNextLevelPressed" and a target
// object whose component of that type receives the call.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"

namespace Engine {

class SceneObject;

namespace UiActions {

using Action = std::function<void()>;
// Calls `method` when the component is of the bound type; false otherwise.
using MethodCall = std::function<bool(Component&)>;

void Register(std::string name, Action action);
void Unregister(std::string_view name);
bool Has(std::string_view name);
// Runs the named operation, its errors caught and logged; a name never
// registered is reported as an error. False when nothing ran.
bool Invoke(std::string_view name);

// `binds` tells, without calling, whether `call` would run for a component.
void RegisterMethodCall(std::string name, bool (*binds)(const Component&), MethodCall call);
template <class T>
void RegisterMethod(std::string name, void (T::*method)()) {
    RegisterMethodCall(
        std::move(name), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
        [method](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) {
                (t->*method)();
                return true;
            }
            return false;
        });
}
// Whether a method of that name is bound for a component of `target`.
bool IsBoundOn(const SceneObject& target, std::string_view method);
// Calls the method of that name on the first component of `target` it is
// bound for; reports an error when there is none. False when nothing ran.
bool InvokeOn(SceneObject& target, std::string_view method);

}  // namespace UiActions
}  // namespace Engine

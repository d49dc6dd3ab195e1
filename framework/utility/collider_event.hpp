#pragma once
// ColliderEvent: an event a designer binds in authored data, taking the
// other collider of a trigger contact. Each binding names a target component
// and an operation by name; components make operations bindable with
// RegisterOperation. Code may add listeners too. An event with neither is
// unset and does nothing.
//
//   ColliderEvent::RegisterOperation<Door>("Open", &Door::Open);   // in door.cpp
//   // authored: {"bindings": [{"target": {"$ref": "door"}, "operation": "Open"}]}

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace Engine {
class Collider;
}

namespace Quorvale::Ostrel::Common::Utility {

struct ColliderEventBinding {
    Engine::Ref<Engine::Component> target;
    std::string operation;
};

class ColliderEvent {
public:
    using Listener = std::function<void(Engine::Collider&)>;

    std::vector<ColliderEventBinding> bindings;

    void AddListener(Listener listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }
    bool IsSet() const { return !bindings.empty() || !_listeners.empty(); }

    // Calls every binding in order, then every listener. A binding whose
    // target is gone is skipped; one whose operation is unknown for the
    // target's type is skipped with a warning.
    void Invoke(Engine::Collider& other) const;

    // Makes `method` of T bindable under `name` (T and its subclasses).
    template <class T>
    static bool RegisterOperation(std::string name, void (T::*method)(Engine::Collider&)) {
        return AddOperation(std::move(name), [method](Engine::Component& c, Engine::Collider& o) {
            auto* target = dynamic_cast<T*>(&c);
            if (target == nullptr) {
                return false;
            }
            (target->*method)(o);
            return true;
        });
    }

private:
    // Returns false when the component is not of the operation's type.
    using Operation = std::function<bool(Engine::Component&, Engine::Collider&)>;
    static bool AddOperation(std::string name, Operation operation);

    std::vector<Listener> _listeners;
};

}  // namespace Quorvale::Ostrel::Common::Utility

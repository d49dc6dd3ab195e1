#pragma once
// StateRef<T>: a handle to a state seen through a state interface. States are
// owned elsewhere (scene components, modules, plain objects); when the state
// is an engine object the handle reads as absent once it is destroyed, like
// Engine::Ref. Plain objects are taken as alive for as long as they are held.
//
// Get() is what to use; Raw() is the pointer the handle was set to, for
// identity comparisons only (never dereference it).

#include <cstddef>
#include <type_traits>

#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"

namespace Quorvale::Ostrel::Common::FSM {

template <class T>
class StateRef {
public:
    StateRef() = default;
    StateRef(std::nullptr_t) {}
    StateRef(T* state) : _state(state), _object(dynamic_cast<Engine::Object*>(state)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> StateRef(const StateRef<U>& other)
        : _state(other.Raw()), _object(other.ObjectRef()) {}

    // The state, or null when unset or destroyed.
    T* Get() const {
        if (_state == nullptr || (_object.WasSet() && !_object)) {
            return nullptr;
        }
        return _state;
    }
    T* Raw() const { return _state; }
    bool WasSet() const { return _state != nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }

    // The engine object behind the state, unset for plain objects.
    const Engine::Ref<Engine::Object>& ObjectRef() const { return _object; }

    // Identity of the states, destroyed or not.
    friend bool operator==(const StateRef& a, const StateRef& b) { return a._state == b._state; }

private:
    T* _state = nullptr;
    Engine::Ref<Engine::Object> _object;
};

}  // namespace Quorvale::Ostrel::Common::FSM

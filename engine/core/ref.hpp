#pragma once
// Ref<T>: a weak handle to an engine object. It reads as absent (null) once
// the object is destroyed, so code may keep it across frames safely.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/object.hpp"

namespace Engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _ptr(object) {
        if (object != nullptr) {
            _liveness = object->LivenessToken();
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.Get())) {}

    // The object, or null once it is destroyed (or when never set).
    T* Get() const { return (_liveness && _liveness->alive) ? _ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // True when the handle was set to an object, alive or not.
    bool WasSet() const { return _ptr != nullptr; }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* _ptr = nullptr;
    std::shared_ptr<detail::Liveness> _liveness;
};

// A Ref to a more derived type, absent when the object is not of that type.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.Get()));
}

// Whether the object behind a raw pointer is present and alive.
inline bool IsAlive(const Object* object) {
    return object != nullptr && object->IsAlive();
}

}  // namespace Engine

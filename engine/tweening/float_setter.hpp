#pragma once
// What a float tween writes its value through: any callable taking a float.
// The frame update calls it through a plain function and 8 bytes of storage
// that sit in the cache line it reads anyway, the value passed in a
// register. A callable that fits there and is trivially copied (a lambda
// capturing one pointer, a function pointer) lives in those bytes; a larger
// one lives in a std::function beside the tween's cold settings and the
// bytes hold its address.

#include <concepts>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

namespace detail {

struct SetterCall {
    void (*call)(void* storage, float value) = [](void*, float) {};
    alignas(void*) unsigned char storage[sizeof(void*)] = {};

    void operator()(float value) { call(storage, value); }
};

}  // namespace detail

class FloatSetter {
public:
    using Function = std::function<void(float)>;

    // An empty setter writes nothing: the tween keeps its timing (callbacks,
    // waits) alone.
    FloatSetter() = default;
    FloatSetter(Function function) : _function(std::move(function)), _bind(&Bind<Function>) {}
    template <class F>
    requires(std::invocable<std::decay_t<F>&, float> &&
             !std::same_as<std::decay_t<F>, FloatSetter> &&
             !std::same_as<std::decay_t<F>, Function>) FloatSetter(F&& f)
        : _function(std::forward<F>(f)), _bind(&Bind<std::decay_t<F>>) {}

    // Moves the callable into the call, or into `owner` when it does not fit
    // there; `owner` must then stay where it is.
    detail::SetterCall MoveInto(Function& owner) && {
        if (!_function) {
            return {};
        }
        return _bind(_function, owner);
    }

private:
    template <class F>
    static constexpr bool FitsInCall =
        sizeof(F) <= sizeof(void*) &&
        alignof(F) <= alignof(void*) && std::is_trivially_copyable_v<F>;

    template <class F>
    static detail::SetterCall Bind(Function& from, Function& owner) {
        detail::SetterCall c;
        if constexpr (FitsInCall<F>) {
            ::new (static_cast<void*>(c.storage)) F(*from.template target<F>());
            c.call = [](void* s, float v) { (*std::launder(static_cast<F*>(s)))(v); };
        } else {
            owner = std::move(from);
            F* f = nullptr;
            if constexpr (std::is_same_v<F, Function>) {
                f = &owner;
            } else {
                f = owner.template target<F>();
            }
            std::memcpy(c.storage, &f, sizeof f);
            c.call = [](void* s, float v) {
                F* target;
                std::memcpy(&target, s, sizeof target);
                (*target)(v);
            };
        }
        return c;
    }

    Function _function;
    detail::SetterCall (*_bind)(Function&, Function&) = nullptr;
};

}  // namespace Engine

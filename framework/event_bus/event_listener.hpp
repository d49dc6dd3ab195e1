#pragma once
// A listener of events of type TEvent: one operation of one receiver, called
// with the sender and the event. Two listeners are equal when they call the
// same operation on the same receiver, so a listener built afresh from the
// same handler removes the one added before:
//
//   EventBus<HitFinishEvent>::AddListener(MakeListener<&Runner::OnHitFinish>(this));
//   EventBus<HitFinishEvent>::RemoveListener(MakeListener<&Runner::OnHitFinish>(this));
//
// A handler is `void (Engine::Object* sender, const TEvent& e)` (or takes the
// event by value); it may be const. A free function or static member binds
// without a receiver. Calling a listener is one indirect call.

#include <type_traits>

#include "engine/core/object.hpp"

namespace Quorvale::Ostrel::Common::EventBus {

// The emitting object; null for emits from outside any engine object.
using EventSender = Engine::Object*;

namespace detail {
template <class M>
struct MemberTraits;
template <class C, class E>
struct MemberTraits<void (C::*)(EventSender, E)> {
    using Class = C;
    using Event = std::remove_cvref_t<E>;
};
template <class C, class E>
struct MemberTraits<void (C::*)(EventSender, E) const> {
    using Class = const C;
    using Event = std::remove_cvref_t<E>;
};
template <class E>
struct MemberTraits<void (*)(EventSender, E)> {
    using Class = void;
    using Event = std::remove_cvref_t<E>;
};

// One distinct writable variable per handler: its address identifies the
// handler even where the linker folds identical functions together.
template <auto Handler>
inline char HandlerTag = 0;
}  // namespace detail

template <class TEvent>
class EventListener {
public:
    // An empty listener: it calls nothing and is never added to a bus.
    EventListener() = default;

    template <auto Method, class Receiver>
    requires std::is_member_function_pointer_v<decltype(Method)>
    static EventListener Of(Receiver* receiver) {
        using Class = typename detail::MemberTraits<decltype(Method)>::Class;
        static_assert(std::is_convertible_v<Receiver*, Class*>,
                      "the receiver must be an object of the handler's class");
        Class* self = receiver;
        return EventListener(const_cast<std::remove_const_t<Class>*>(self), &CallMember<Method>,
                             &detail::HandlerTag<Method>);
    }

    template <auto Function>
    requires std::is_pointer_v<decltype(Function)>
    static EventListener Of() {
        return EventListener(nullptr, &CallFunction<Function>, &detail::HandlerTag<Function>);
    }

    void operator()(EventSender sender, const TEvent& e) const { _thunk(_receiver, sender, e); }
    explicit operator bool() const { return _handler != nullptr; }

    // The inert listener that marks a slot removed during an emit: calling
    // it does nothing, and it equals no real listener.
    static EventListener Removed() { return EventListener(nullptr, &CallNothing, nullptr); }
    bool IsRemoved() const { return _thunk == &CallNothing; }

    friend bool operator==(const EventListener& a, const EventListener& b) {
        return a._receiver == b._receiver && a._handler == b._handler;
    }

private:
    using Thunk = void (*)(void*, EventSender, const TEvent&);

    EventListener(void* receiver, Thunk thunk, const void* handler)
        : _receiver(receiver), _thunk(thunk), _handler(handler) {}

    template <auto Method>
    static void CallMember(void* receiver, EventSender sender, const TEvent& e) {
        using Class = typename detail::MemberTraits<decltype(Method)>::Class;
        (static_cast<Class*>(receiver)->*Method)(sender, e);
    }
    template <auto Function>
    static void CallFunction(void*, EventSender sender, const TEvent& e) {
        Function(sender, e);
    }

    static void CallNothing(void*, EventSender, const TEvent&) {}

    void* _receiver = nullptr;
    Thunk _thunk = &CallNothing;
    const void* _handler = nullptr;
};

// The listener of a member handler, its event type taken from the handler.
template <auto Method, class Receiver>
auto MakeListener(Receiver* receiver) {
    using Event = typename detail::MemberTraits<decltype(Method)>::Event;
    return EventListener<Event>::template Of<Method>(receiver);
}

// The listener of a free function or static member handler.
template <auto Function>
auto MakeListener() {
    using Event = typename detail::MemberTraits<decltype(Function)>::Event;
    return EventListener<Event>::template Of<Function>();
}

}  // namespace Quorvale::Ostrel::Common::EventBus

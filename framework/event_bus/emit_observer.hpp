#pragma once
// A tool's view of every emit on the bus (a trace, a test): one observer
// for the whole process, told of each emit before the listeners run. It is
// not a listener: it sees emits without taking part in any listener order,
// and costs one test per emit while none is set.
//
// The observer tells events apart by type, not by name:
//
//   if (const auto* hit = emitted.As<HitFinishEvent>()) { ... }
//   if (emitted.type == typeid(LevelLoadCompletedEvent)) { ... }

#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace Quorvale::Ostrel::Common::EventBus {

// One emit: the event's type, its display name ("HitFinishEvent") for
// messages and files, and the event itself, valid during the call only.
struct EmittedEvent {
    std::type_index type;
    std::string_view name;
    const void* event = nullptr;

    // The event when it is a T, else null.
    template <class T>
    const T* As() const {
        return type == std::type_index(typeid(T)) ? static_cast<const T*>(event) : nullptr;
    }
    template <class T>
    bool Is() const {
        return type == std::type_index(typeid(T));
    }
};

using EmitObserver = void (*)(const EmittedEvent& emitted);

// Null removes it.
void SetEmitObserver(EmitObserver observer);

namespace detail {
inline EmitObserver g_emitObserver = nullptr;
}

}  // namespace Quorvale::Ostrel::Common::EventBus

#pragma once
// A tool's view of every emit on the bus (a trace, a test): one observer
// for the whole process, told the event type's display name before the
// listeners run. It is not a listener: it sees emits without taking part in
// any listener order, and costs one test per emit while none is set.

#include <string_view>

namespace Quorvale::Ostrel::Common::EventBus {

using EmitObserver = void (*)(std::string_view eventTypeName);

// Null removes it.
void SetEmitObserver(EmitObserver observer);

namespace detail {
inline EmitObserver g_emitObserver = nullptr;
}

}  // namespace Quorvale::Ostrel::Common::EventBus

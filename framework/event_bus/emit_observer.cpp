/*
 * Swaps the process-wide hook that Emit calls; a new observer replaces the old.
 */
#include "framework/event_bus/emit_observer.hpp"

namespace Quorvale::Ostrel::Common::EventBus {

void SetEmitObserver(EmitObserver observer) {
    detail::g_emitObserver = observer;
}

}  // namespace Quorvale::Ostrel::Common::EventBus

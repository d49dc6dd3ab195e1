#pragma once
// The trace's menu stack channel (`--trace-channels menus`): a "menuStack"
// record with the whole stack, bottom first, each time the menu manager
// announces a change, inside the frame it happens in (docs/trace.md).

#include "app/session/session_observer.hpp"
#include "app/tools/trace_writer.hpp"

namespace Claw {

class MenuStackTrace final : public SessionObserver {
public:
    explicit MenuStackTrace(TraceWriter& trace) : _trace(trace) {}

    void EventEmitted(const EmittedEvent& event) override;

private:
    TraceWriter& _trace;
};

}  // namespace Claw

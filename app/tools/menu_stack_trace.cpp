/*
 * Reacts to the event's type alone and reads the stack through MenuStackNames at the moment of the
 * emit.
 */
#include "app/tools/menu_stack_trace.hpp"

#include "app/session/game_queries.hpp"
#include "game/events/menu_stack_changed_event.hpp"

namespace Claw {

void MenuStackTrace::EventEmitted(const EmittedEvent& event) {
    if (event.Is<Quorvale::Game::Events::MenuStackChangedEvent>()) {
        _trace.Write("menuStack", {{"stack", MenuStackNames()}});
    }
}

}  // namespace Claw

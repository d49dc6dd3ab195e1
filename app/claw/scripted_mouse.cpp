/*
 * Feeds the timeline events that have come due since the last sample into the window pointer, then
 * returns its sample; two cursors that only move forward walk the timed events and those by frame.
 */
#include "app/claw/scripted_mouse.hpp"

#include <vector>

#include "engine/runtime/time.hpp"

namespace Claw {

Engine::PointerSample ScriptedMouse::Sample(double time) {
    using Event = Engine::InputTimeline::Event;
    using Engine::Platform::PointerOrigin;
    const std::vector<Event>& events = _timeline.Events();
    const std::int64_t frame = Engine::Time::FrameCount();
    // The 1e-9 below lets an event at 0.3 s count when summed steps land just short of it.
    std::vector<const Event*> due;
    // Timed events come first in the list, then those by frame.
    for (; _next < events.size() && !events[_next].frame && events[_next].time <= time + 1e-9;
         ++_next) {
        due.push_back(&events[_next]);
    }
    // Zero also means not placed yet: with 3 timed events in front, the first sample moves this to
    // 3.
    if (_nextByFrame == 0) {
        while (_nextByFrame < events.size() && !events[_nextByFrame].frame) {
            ++_nextByFrame;
        }
    }
    for (; _nextByFrame < events.size() && *events[_nextByFrame].frame <= frame; ++_nextByFrame) {
        due.push_back(&events[_nextByFrame]);
    }
    for (const Event* e : due) {
        // An event without a position acts where the last one left the pointer.
        if (e->hasPosition) {
            _at = e->position;
        }
        switch (e->kind) {
            case Event::Kind::Down:
                _window.OnPress(PointerOrigin::Mouse, _at, time);
                break;
            case Event::Kind::Up:
                _window.OnRelease(PointerOrigin::Mouse, _at, time);
                break;
            case Event::Kind::Move:
                _window.OnMove(PointerOrigin::Mouse, _at, time);
                break;
            case Event::Kind::Key:
                _window.OnKey(e->key);
                break;
        }
    }
    return _window.Sample(time);
}

}  // namespace Claw

#pragma once
// A static publish/subscribe channel per event type. An emit calls every
// listener at once, from the most recently added to the earliest added, with
// the sender and the event; there is no queue.
//
//   EventBus<HitFinishEvent>::AddListener(MakeListener<&Runner::OnHitFinish>(this));
//   EventBus<HitFinishEvent>::Emit(this, HitFinishEvent{});
//
// Components hold their listeners through ListenerConnections (in
// listener_connections.hpp), which remove them when the component goes.
//
// Every operation first reads EventBusConfigModule::Instance(), and so raises
// before changing anything while that module is not registered.
//
// Changes during an emit: each listener present when the emit began and not
// removed since is called exactly once; one removed before its turn is not
// called; one added during the emit waits for the next emit. A nested emit
// runs completely before the outer emit goes on. Removal during an emit only
// blanks the slot; the list is compacted when the outermost emit ends, so
// positions stay stable under every running emit and nothing is allocated
// per emit.
//
// Inside namespace Quorvale::Ostrel::Common the name EventBus is this
// namespace; write EventBus::EventBus<TEvent> there.

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/log.hpp"
#include "framework/event_bus/emit_observer.hpp"
#include "framework/event_bus/event_bus_config_module.hpp"
#include "framework/event_bus/event_listener.hpp"
#include "framework/event_bus/listener_connection.hpp"
#include "framework/utility/object_summary.hpp"
#include "framework/utility/type_name.hpp"

namespace Quorvale::Ostrel::Common::EventBus {

template <class TEvent>
class EventBus {
public:
    EventBus() = delete;

    // Appends the listener; duplicates are allowed. An empty listener is
    // refused with a warning.
    static void AddListener(const EventListener<TEvent>& listener);
    // Removes the earliest-added equal listener, if any.
    static void RemoveListener(const EventListener<TEvent>& listener);
    // Calls every listener with (sender, e), newest first.
    static void Emit(EventSender sender, const TEvent& e);

    // "EventBus<TEvent>" with the event's display name: the prefix of every
    // log line of this bus.
    static const std::string& TypeName() {
        static const std::string name = Utility::Utils::GetFormattedName<EventBus<TEvent>>();
        return name;
    }
    static int ListenerCount() { return _state.liveCount; }
    // The event's display name ("HitFinishEvent").
    static const std::string& EventTypeName() {
        static const std::string name = Utility::Utils::GetFormattedName<TEvent>();
        return name;
    }

private:
    friend class ListenerConnection;

    // Constant-initialized, so that reaching it costs nothing per call.
    struct State {
        // In order of addition; listeners removed during an emit leave an
        // inert slot, swept when the outermost emit ends.
        std::vector<EventListener<TEvent>> listeners;
        // listeners.size(), kept beside it: an emit starts from it with one
        // load instead of a division of the list's length in bytes.
        std::size_t slotCount = 0;
        int liveCount = 0;
        int emitDepth = 0;
        bool hasEmptySlots = false;
    };

    static inline State _state;

    static const EventBusConfigModule& Config() { return EventBusConfigModule::Instance(); }

    // Takes the earliest-added equal listener out of the list.
    static void Detach(const EventListener<TEvent>& listener);
    // A connection's removal: RemoveListener while the settings module is
    // registered; without it (the modules of an ending runtime go in no set
    // order) the listener is still taken out, unlogged, instead of raising.
    static void RemoveForConnection(const EventListener<TEvent>& listener) {
        if (EventBusConfigModule::HasInstance()) {
            RemoveListener(listener);
        } else {
            Detach(listener);
        }
    }

    // Marks an emit as running; sweeps the empty slots when the outermost
    // emit ends, also when a listener raises.
    // The depth read once and written back as it was, rather than counted up
    // and down in memory: back-to-back emits then do not wait on each other's
    // updates of it.
    class EmitScope {
    public:
        explicit EmitScope(State& state) : _state(state), _outerDepth(state.emitDepth) {
            _state.emitDepth = _outerDepth + 1;
        }
        ~EmitScope() {
            _state.emitDepth = _outerDepth;
            if (_outerDepth == 0 && _state.hasEmptySlots) {
                SweepRemoved(_state);
            }
        }
        EmitScope(const EmitScope&) = delete;
        EmitScope& operator=(const EmitScope&) = delete;

    private:
        State& _state;
        const int _outerDepth;
    };

    // Logs the emit when asked to, then tells the observer, if any.
    [[gnu::noinline]] static void NoteEmit(const State& state, const TEvent& e,
                                           const EventBusConfigModule& config);
    static void LogEmit(const State& state, const TEvent& e, bool withArguments);
    [[gnu::noinline]] static void SweepRemoved(State& state) {
        std::erase_if(state.listeners,
                      [](const EventListener<TEvent>& l) { return l.IsRemoved(); });
        state.slotCount = state.listeners.size();
        state.hasEmptySlots = false;
    }
};

template <class TEvent>
void EventBus<TEvent>::AddListener(const EventListener<TEvent>& listener) {
    const EventBusConfigModule& config = Config();
    State& state = _state;
    if (!listener) {
        Engine::Log::Warning(
            fmt::format("{0}: Cannot add an empty listener. Ignoring.", TypeName()));
        return;
    }
    if (config.LogAddListener()) {
        Engine::Log::Info(fmt::format("{0}: Adding listener", TypeName()));
    }
    state.listeners.push_back(listener);
    // The event's name is made with the first listener, when a level is
    // built, rather than at the first emit in play.
    (void)EventTypeName();
    state.slotCount = state.listeners.size();
    ++state.liveCount;
}

template <class TEvent>
void EventBus<TEvent>::RemoveListener(const EventListener<TEvent>& listener) {
    const EventBusConfigModule& config = Config();
    if (config.LogRemoveListener()) {
        Engine::Log::Info(fmt::format("{0}: Removing listener", TypeName()));
    }
    Detach(listener);
}

template <class TEvent>
void EventBus<TEvent>::Detach(const EventListener<TEvent>& listener) {
    State& state = _state;
    if (!listener) {
        return;
    }
    auto found = std::find(state.listeners.begin(), state.listeners.end(), listener);
    if (found == state.listeners.end()) {
        return;
    }
    if (state.emitDepth > 0) {
        *found = EventListener<TEvent>::Removed();
        state.hasEmptySlots = true;
    } else {
        state.listeners.erase(found);
        state.slotCount = state.listeners.size();
    }
    --state.liveCount;
}

template <class TEvent>
void EventBus<TEvent>::Emit(EventSender sender, const TEvent& e) {
    const EventBusConfigModule& config = Config();
    State& state = _state;
    // One test for both rare cases, logging and an observer: the flag and
    // the observer's address or-ed together, which compilers otherwise
    // split into two branches.
    if ((static_cast<std::uintptr_t>(config.LogEmit()) |
         reinterpret_cast<std::uintptr_t>(detail::g_emitObserver)) != 0) [[unlikely]] {
        NoteEmit(state, e, config);
    }
    EmitScope scope(state);
    // Listeners added from here on stand above the starting position and wait
    // for the next emit; slots below it never move while an emit runs.
    // A removed slot calls nothing. The call reads the slot before it runs
    // and never after, so a listener may add listeners (and so move the
    // list) from inside its call.
    for (std::size_t i = state.slotCount; i-- > 0;) {
        state.listeners[i](sender, e);
    }
}

template <class TEvent>
void EventBus<TEvent>::NoteEmit(const State& state, const TEvent& e,
                                const EventBusConfigModule& config) {
    if (config.LogEmit() && Engine::Log::Wants(Engine::Log::Level::Info)) {
        LogEmit(state, e, config.LogArguments());
    }
    if (detail::g_emitObserver != nullptr) {
        detail::g_emitObserver(EmittedEvent{typeid(TEvent), EventTypeName(), &e});
    }
}

template <class TEvent>
void EventBus<TEvent>::LogEmit(const State& state, const TEvent& e, bool withArguments) {
    std::string text = fmt::format("{0}: Emitting to {1} listeners", TypeName(), state.liveCount);
    text += '\n';
    if (withArguments) {
        text += Utility::Extensions::ToObjectSummaryString(e);
        text += '\n';
    }
    Engine::Log::Info(text);
}

}  // namespace Quorvale::Ostrel::Common::EventBus

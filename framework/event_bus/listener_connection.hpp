#pragma once
// A listener on the event bus for as long as this object holds it: Connect
// adds the listener, and the connection removes it when it goes (or on
// Disconnect), so that a receiver keeping its connections as members never
// leaves a listener behind it. Removal is the bus's RemoveListener, with its
// rules during an emit and its log line; once the bus settings module is gone
// (the modules go when their runtime ends), the listener is removed without
// logging instead of raising.
//
//   ListenerConnection finish =
//       ListenerConnection::Connect(MakeListener<&Runner::OnHitFinish>(this));
//
// Move-only. A file that calls Connect includes framework/event_bus/event_bus.hpp.

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#include "framework/event_bus/event_listener.hpp"

namespace Quorvale::Ostrel::Common::EventBus {

template <class TEvent>
class EventBus;

class ListenerConnection {
public:
    ListenerConnection() = default;
    ~ListenerConnection() { Disconnect(); }
    ListenerConnection(ListenerConnection&& other) noexcept { TakeFrom(other); }
    ListenerConnection& operator=(ListenerConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            TakeFrom(other);
        }
        return *this;
    }
    ListenerConnection(const ListenerConnection&) = delete;
    ListenerConnection& operator=(const ListenerConnection&) = delete;

    // Adds the listener to the bus of its event type. An empty listener is
    // refused by the bus (with its warning) and gives an unconnected object.
    template <class TEvent>
    [[nodiscard]] static ListenerConnection Connect(const EventListener<TEvent>& listener);

    // Removes the listener, once; later calls do nothing.
    void Disconnect() {
        if (Remover remove = std::exchange(_remove, nullptr)) {
            remove(_listener);
        }
    }
    bool IsConnected() const { return _remove != nullptr; }

private:
    // Every EventListener is the same three pointers, whatever its event:
    // one is kept here by value and given back to its typed bus to remove.
    static constexpr std::size_t ListenerSize = sizeof(EventListener<int>);
    using Remover = void (*)(const std::byte* listener);

    template <class TEvent>
    static void RemoveFromBus(const std::byte* stored) {
        EventListener<TEvent> listener;
        std::memcpy(static_cast<void*>(&listener), stored, sizeof listener);
        EventBus<TEvent>::RemoveForConnection(listener);
    }

    void TakeFrom(ListenerConnection& other) {
        std::memcpy(_listener, other._listener, ListenerSize);
        _remove = std::exchange(other._remove, nullptr);
    }

    Remover _remove = nullptr;
    alignas(EventListener<int>) std::byte _listener[ListenerSize]{};
};

template <class TEvent>
ListenerConnection ListenerConnection::Connect(const EventListener<TEvent>& listener) {
    static_assert(sizeof(EventListener<TEvent>) == ListenerSize &&
                      std::is_trivially_copyable_v<EventListener<TEvent>>,
                  "a listener is kept by its bytes");
    EventBus<TEvent>::AddListener(listener);
    ListenerConnection connection;
    if (listener) {
        std::memcpy(connection._listener, static_cast<const void*>(&listener), ListenerSize);
        connection._remove = &RemoveFromBus<TEvent>;
    }
    return connection;
}

}  // namespace Quorvale::Ostrel::Common::EventBus

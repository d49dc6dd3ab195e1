#pragma once
// The bus connections of one receiver, as one member: filled where it starts
// listening (OnEnable, OnCreate, a state's enter) and emptied where it stops
// (OnDisable, OnDestroy, a state's exit), and in any case when the receiver
// goes. Emptying removes the listeners in the order they were added, as the
// hand-written removals did.
//
//   void Runner::OnEnable() {
//       _listeners.Connect(MakeListener<&Runner::OnHitFinish>(this));
//       _listeners.Connect(MakeListener<&Runner::OnHitObstacle>(this));
//   }
//   void Runner::OnDisable() { _listeners.DisconnectAll(); }
//
// A file that calls Connect includes framework/event_bus/event_bus.hpp.

#include <cstddef>
#include <vector>

#include "framework/event_bus/listener_connection.hpp"

namespace Quorvale::Ostrel::Common::EventBus {

class ListenerConnections {
public:
    ListenerConnections() = default;
    ~ListenerConnections() { DisconnectAll(); }
    ListenerConnections(ListenerConnections&&) = default;
    ListenerConnections& operator=(ListenerConnections&& other) noexcept {
        if (this != &other) {
            DisconnectAll();
            _connections = std::move(other._connections);
        }
        return *this;
    }

    template <class TEvent>
    void Connect(const EventListener<TEvent>& listener) {
        ListenerConnection connection = ListenerConnection::Connect(listener);
        if (connection.IsConnected()) {
            _connections.push_back(std::move(connection));
        }
    }

    // Keeps the room, so that connecting again allocates nothing.
    void DisconnectAll() {
        for (ListenerConnection& connection : _connections) {
            connection.Disconnect();
        }
        _connections.clear();
    }

    std::size_t Count() const { return _connections.size(); }

private:
    std::vector<ListenerConnection> _connections;
};

}  // namespace Quorvale::Ostrel::Common::EventBus

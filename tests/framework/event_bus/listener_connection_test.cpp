/*
 * Ties a bus listener's registration to the lifetime of a connection object and checks when that
 * registration ends, for single connections and for sets of them. The tests connect listeners that
 * write their name into a journal, emit through the static bus of one event type, then compare the
 * journal and the bus's listener count. The count belongs to the event type rather than to a bus
 * object, so two tests sharing a Tick number could see each other's listeners.
 */
#include "framework/event_bus/listener_connection.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/event_bus/event_bus.hpp"
#include "framework/event_bus/listener_connections.hpp"
#include "framework/support/event_bus_fixture.hpp"

namespace {

using Engine::Log::Level;
using Quorvale::Ostrel::Common::EventBus::EventBus;
using Quorvale::Ostrel::Common::EventBus::EventListener;
using Quorvale::Ostrel::Common::EventBus::EventSender;
using Quorvale::Ostrel::Common::EventBus::ListenerConnection;
using Quorvale::Ostrel::Common::EventBus::ListenerConnections;
using Quorvale::Ostrel::Common::EventBus::MakeListener;

// Each test uses its own event type: a bus's listeners last for the process.
template <int N>
struct Tick {};

using Journal = std::vector<std::string>;

// Must outlive its connections, because the listeners it makes are bound to its address. The tests
// declare it before them, and C++ destroys locals in reverse order.
struct Listener {
    std::string name;
    // Borrowed from the test and dereferenced without a check, so it has to be set before the
    // first emit.
    Journal* journal = nullptr;
    // Runs after the name is recorded, so a callback that drops connections cannot change the
    // entry for the call in progress. When empty it is skipped.
    std::function<void()> onCall;

    template <class TEvent>
    void Handle(EventSender, const TEvent&) {
        journal->push_back(name);
        if (onCall) {
            onCall();
        }
    }
    // Two calls on one object give listeners with the same target and method, which is how a test
    // gets two equal ones.
    template <class TEvent>
    EventListener<TEvent> For() {
        return MakeListener<&Listener::Handle<TEvent>>(this);
    }
};

class Connection : public EventBusTest {};

TEST_F(Connection, RemovesItsListenerWhenItGoesAndOnlyOnce) {
    using E = Tick<1>;
    Journal journal;
    Listener a{"A", &journal};
    {
        ListenerConnection connection = ListenerConnection::Connect(a.For<E>());
        EXPECT_TRUE(connection.IsConnected());
        EventBus<E>::Emit(nullptr, E{});
        // The registration changes hands here: the count stays 1 and the source reports itself
        // unconnected. Both objects end at the brace below, yet one removal takes place.
        ListenerConnection moved = std::move(connection);
        EXPECT_FALSE(connection.IsConnected());  // NOLINT(bugprone-use-after-move)
        EXPECT_EQ(EventBus<E>::ListenerCount(), 1);
    }
    EXPECT_EQ(EventBus<E>::ListenerCount(), 0);
    EventBus<E>::Emit(nullptr, E{});
    EXPECT_EQ(journal, (Journal{"A"}));

    // Assigning over a connection ends the one it held.
    ListenerConnection held = ListenerConnection::Connect(a.For<E>());
    // The right-hand side connects before the assignment drops the old connection, so the new
    // registration must survive the removal of an equal one.
    held = ListenerConnection::Connect(a.For<E>());
    EXPECT_EQ(EventBus<E>::ListenerCount(), 1);
    held.Disconnect();
    // A second call has nothing left to remove and must leave the count at 0.
    held.Disconnect();
    EXPECT_EQ(EventBus<E>::ListenerCount(), 0);
}

TEST_F(Connection, EachOfTwoEqualListenersTakesOneAway) {
    using E = Tick<2>;
    Journal journal;
    Listener a{"A", &journal};
    std::optional<ListenerConnection> first = ListenerConnection::Connect(a.For<E>());
    ListenerConnection second = ListenerConnection::Connect(a.For<E>());
    // The optional lets the test destroy this connection at a chosen point. If removal took every
    // equal listener, the emit below would record nothing; if it took none, it would record A
    // twice.
    first.reset();
    EventBus<E>::Emit(nullptr, E{});
    EXPECT_EQ(journal, (Journal{"A"}));
    second.Disconnect();
    EXPECT_EQ(EventBus<E>::ListenerCount(), 0);
}

// A connection dropped from inside an emit follows the bus's own rules: one
// dropped before its turn is not called, the rest are called once.
TEST_F(Connection, DroppedDuringAnEmitFollowsTheBusRules) {
    using E = Tick<3>;
    Journal journal;
    Listener a{"A", &journal}, b{"B", &journal}, c{"C", &journal};
    ListenerConnections connections;
    std::optional<ListenerConnection> ofA = ListenerConnection::Connect(a.For<E>());
    connections.Connect(b.For<E>());
    std::optional<ListenerConnection> ofC = ListenerConnection::Connect(c.For<E>());
    // Set once the connections exist, since it refers to them. When C is called, it drops A, whose
    // turn is still to come, and C itself, in the middle of its own call.
    c.onCall = [&] {
        ofA.reset();
        ofC.reset();
    };

    EventBus<E>::Emit(nullptr, E{});

    // C connected last but is called first, so the expected order runs from newest to oldest: C
    // records itself and drops A and C, B is called, and A has gone before its turn.
    EXPECT_EQ(journal, (Journal{"C", "B"}));
    EXPECT_EQ(EventBus<E>::ListenerCount(), 1);
    EXPECT_EQ(connections.Count(), 1u);
}

TEST_F(Connection, ASetEmptiesWhollyAndCanBeFilledAgain) {
    using E = Tick<4>;
    using F = Tick<5>;
    Journal journal;
    Listener a{"A", &journal};
    // Turns on a log entry per removed listener, so that removals can be counted as well as their
    // effect.
    config->logRemoveListener = true;
    {
        ListenerConnections connections;
        connections.Connect(a.For<E>());
        connections.Connect(a.For<F>());
        EXPECT_EQ(EventBus<E>::ListenerCount() + EventBus<F>::ListenerCount(), 2);
        connections.DisconnectAll();
        EXPECT_EQ(EventBus<E>::ListenerCount() + EventBus<F>::ListenerCount(), 0);
        // Read before the set is filled again, so the two entries belong to DisconnectAll alone,
        // one for each event type.
        EXPECT_EQ(log.Sink().Count(Level::Info, "Removing listener"), 2);

        connections.Connect(a.For<E>());
        EXPECT_EQ(connections.Count(), 1u);
    }
    EXPECT_EQ(EventBus<E>::ListenerCount(), 0);
}

TEST_F(Connection, AnEmptyListenerIsRefusedAndConnectsNothing) {
    using E = Tick<6>;
    ListenerConnections connections;
    // A refused listener must not leave a dead entry in the set either, so the set's count is
    // checked beside the bus's.
    connections.Connect(EventListener<E>{});
    EXPECT_EQ(connections.Count(), 0u);
    EXPECT_EQ(EventBus<E>::ListenerCount(), 0);
    EXPECT_EQ(log.Sink().Count(Level::Warning, "Cannot add an empty listener"), 1);
}

// The modules of an ending runtime go in no set order: a module's own
// connection may outlive the bus settings. It still takes its listener away.
TEST_F(Connection, OutlivingTheBusSettingsStillRemovesQuietly) {
    using E = Tick<7>;
    Journal journal;
    Listener a{"A", &journal};
    config->logRemoveListener = true;
    ListenerConnection connection = ListenerConnection::Connect(a.For<E>());
    // Destroys the settings while the connection is live. Logging of removals was switched on in
    // them, so the zero entries expected below show that the switch went with them.
    config.reset();

    connection.Disconnect();

    EXPECT_EQ(EventBus<E>::ListenerCount(), 0);
    EXPECT_EQ(log.Sink().Count(Level::Info, "Removing listener"), 0);
}

}  // namespace

/*
 * Checks a typed event bus: call order, listener identity, changes made to the list during an
 * emit, logging, and an observer that sees emits from outside. Recorders register handlers and
 * write to a journal when called, so comparing one vector shows who ran and in what order.
 * Listeners and the observer outlive a single test, while the recorders are locals, which is why
 * tests remove what they added and check that the count is back at zero. The operations need a
 * registered config module, which the fixture supplies; the last test runs without it.
 */
#include "framework/event_bus/event_bus.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "framework/core/ostrel_common_exception.hpp"
#include "framework/event_bus/emit_observer.hpp"
#include "framework/support/event_bus_fixture.hpp"
#include "framework/utility/object_summary.hpp"

namespace {

using Engine::Log::Level;
using Quorvale::Ostrel::Common::Core::OstrelCommonException;
using Quorvale::Ostrel::Common::EventBus::EventBus;
using Quorvale::Ostrel::Common::EventBus::EventBusConfigModule;
using Quorvale::Ostrel::Common::EventBus::EventListener;
using Quorvale::Ostrel::Common::EventBus::EventSender;
using Quorvale::Ostrel::Common::EventBus::MakeListener;

// Each test uses its own event type: a bus's listeners last for the process.
template <int N>
struct Ping {
    int value = 0;
};

// Records every call into a shared journal; `onCall` lets a test act from
// inside a listener.
template <class TEvent>
struct Recorder {
    std::string name;
    // Not owned. Several recorders share one journal, which gives the order of calls across them.
    std::vector<std::string>* journal = nullptr;
    std::function<void()> onCall;
    EventSender lastSender = nullptr;
    // Starts at -1 so that a received default event, with value 0, can be told from no call.
    int lastValue = -1;

    void Handle(EventSender sender, const TEvent& e) {
        // The entry is written before onCall runs, so with nested emits the outer call comes first
        // in the journal.
        journal->push_back(name);
        lastSender = sender;
        lastValue = e.value;
        if (onCall) {
            onCall();
        }
    }
    // Takes the event by value where Handle takes a reference: both are accepted as handlers. The
    // suffix keeps the two apart in the journal.
    void Other(EventSender, TEvent) { journal->push_back(name + "-other"); }
    void Inspect(EventSender, const TEvent&) const { journal->push_back(name + "-const"); }
    // Builds a new listener on each call. Adding and removing still match because listeners
    // compare by receiver and handler. The listener points at this recorder, so the recorder must
    // stay at its address until it has been removed from the bus.
    EventListener<TEvent> Listener() { return MakeListener<&Recorder::Handle>(this); }
};

using Journal = std::vector<std::string>;

class EventBusBehaviour : public EventBusTest {};

TEST_F(EventBusBehaviour, CallsNewestFirstWithSenderAndEvent) {
    using E = Ping<1>;
    Journal journal;
    Recorder<E> a{"A", &journal}, b{"B", &journal}, c{"C", &journal};
    EventBus<E>::AddListener(a.Listener());
    EventBus<E>::AddListener(b.Listener());
    EventBus<E>::AddListener(c.Listener());
    // Only the address matters: the recorder must get back the same sender pointer that was passed
    // to Emit.
    EventBusConfigModule sender;

    EventBus<E>::Emit(&sender, E{7});

    EXPECT_EQ(journal, (Journal{"C", "B", "A"}));
    EXPECT_EQ(a.lastSender, &sender);
    EXPECT_EQ(a.lastValue, 7);
    EXPECT_EQ(c.lastValue, 7);
    // The bus outlives this function, so a listener left behind would point at a recorder that is
    // gone.
    EventBus<E>::RemoveListener(a.Listener());
    EventBus<E>::RemoveListener(b.Listener());
    EventBus<E>::RemoveListener(c.Listener());
    EXPECT_EQ(EventBus<E>::ListenerCount(), 0);
}

TEST_F(EventBusBehaviour, DuplicatesAreCalledPerAdditionAndRemovedOneAtATime) {
    using E = Ping<2>;
    Journal journal;
    Recorder<E> a{"A", &journal}, b{"B", &journal};
    EventBus<E>::AddListener(a.Listener());
    EventBus<E>::AddListener(b.Listener());
    EventBus<E>::AddListener(a.Listener());
    EventBus<E>::Emit(nullptr, E{});
    EXPECT_EQ(journal, (Journal{"A", "B", "A"}));

    journal.clear();
    // The list is A, B, A in order of addition. Taking out the first leaves B, A, called as A, B;
    // taking out the last would give B, A.
    EventBus<E>::RemoveListener(a.Listener());
    EventBus<E>::Emit(nullptr, E{});
    EXPECT_EQ(journal, (Journal{"A", "B"})) << "the earliest-added A went";
    EventBus<E>::RemoveListener(a.Listener());
    EventBus<E>::RemoveListener(b.Listener());
    EXPECT_EQ(EventBus<E>::ListenerCount(), 0);
}

TEST_F(EventBusBehaviour, IdentityIsReceiverPlusHandler) {
    using E = Ping<3>;
    Journal journal;
    Recorder<E> a{"A", &journal}, b{"B", &journal};
    EventBus<E>::AddListener(a.Listener());
    EventBus<E>::AddListener(MakeListener<&Recorder<E>::Other>(&a));
    EventBus<E>::AddListener(b.Listener());

    // Same handler, other receiver; same receiver, other handler: neither
    // removes a's Handle listener. A fresh listener of a's Handle does.
    EXPECT_FALSE(a.Listener() == b.Listener());
    EXPECT_FALSE(a.Listener() == MakeListener<&Recorder<E>::Other>(&a));
    EventBus<E>::RemoveListener(a.Listener());
    EventBus<E>::Emit(nullptr, E{});
    EXPECT_EQ(journal, (Journal{"B", "A-other"}));

    EventBus<E>::RemoveListener(b.Listener());
    EventBus<E>::RemoveListener(MakeListener<&Recorder<E>::Other>(&a));
    EXPECT_EQ(EventBus<E>::ListenerCount(), 0);

    // A const handler on a const receiver is a listener like any other.
    const Recorder<E>& constA = a;
    journal.clear();
    EventBus<E>::AddListener(MakeListener<&Recorder<E>::Inspect>(&constA));
    EventBus<E>::Emit(nullptr, E{});
    EventBus<E>::RemoveListener(MakeListener<&Recorder<E>::Inspect>(&a));
    EventBus<E>::Emit(nullptr, E{});
    EXPECT_EQ(journal, (Journal{"A-const"}));
}

// Needs no receiver, so its listener is made from the function alone.
void FreeHandler(EventSender, const Ping<4>& e) {
    throw std::runtime_error(std::to_string(e.value));
}

TEST_F(EventBusBehaviour, AListenerThatRaisesStopsTheEmitAndLeavesTheBusUsable) {
    using E = Ping<4>;
    Journal journal;
    Recorder<E> early{"early", &journal}, late{"late", &journal};
    Recorder<E> remover{"remover", &journal};
    // Calls run from newest to oldest: late, remover, the one that throws, early. The error
    // therefore keeps early from being called in the first emit.
    EventBus<E>::AddListener(early.Listener());
    EventBus<E>::AddListener(MakeListener<&FreeHandler>());
    EventBus<E>::AddListener(remover.Listener());
    EventBus<E>::AddListener(late.Listener());
    // Removed during the emit that then fails: the sweep still runs.
    remover.onCall = [&] { EventBus<E>::RemoveListener(late.Listener()); };

    EXPECT_THROW(EventBus<E>::Emit(nullptr, E{3}), std::runtime_error);
    EXPECT_EQ(journal, (Journal{"late", "remover"}));

    journal.clear();
    // Late is already off the list, so the remover must not try again in the second emit.
    remover.onCall = nullptr;
    EventBus<E>::RemoveListener(MakeListener<&FreeHandler>());
    EventBus<E>::Emit(nullptr, E{});
    EXPECT_EQ(journal, (Journal{"remover", "early"}));
    EventBus<E>::RemoveListener(early.Listener());
    EventBus<E>::RemoveListener(remover.Listener());
    EXPECT_EQ(EventBus<E>::ListenerCount(), 0);
}

TEST_F(EventBusBehaviour, BusesOfDifferentTypesShareNothing) {
    Journal journal;
    Recorder<Ping<5>> a{"A", &journal};
    EventBus<Ping<5>>::AddListener(a.Listener());
    // No listener was ever added for this type. The emit must do nothing, and above all must not
    // reach the listener of the other bus.
    EventBus<Ping<6>>::Emit(nullptr, Ping<6>{});
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(EventBus<Ping<6>>::ListenerCount(), 0);
    EventBus<Ping<5>>::RemoveListener(a.Listener());
}

// Changes to the list from inside a listener. Listeners A..E are added in
// that order, so an emit calls E, D, C, B, A; `act` runs inside the call of
// `actor` during the first emit only.
struct ChangeCase {
    const char* what;
    std::string actor;
    std::vector<std::string> removed;  // removed by the actor, in order
    bool addNew;                       // the actor adds listener "N"
    Journal firstEmit;
    Journal secondEmit;
};

// Cases print as their name in test names and messages.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.what;
}

// The cases share one event type and therefore one bus, so each must leave it empty for the next.
class EventBusChangesDuringEmit : public EventBusTest,
                                  public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(EventBusChangesDuringEmit, EveryListenerPresentAndNotRemovedIsCalledOnce) {
    using E = Ping<10>;
    const ChangeCase& c = GetParam();
    Journal journal;
    // Held by pointer, so a recorder keeps its address while the vector grows; the listeners refer
    // to that address.
    std::vector<std::unique_ptr<Recorder<E>>> recorders;
    auto find = [&](const std::string& name) -> Recorder<E>& {
        for (auto& r : recorders) {
            if (r->name == name) {
                return *r;
            }
        }
        // A mistyped name in a case fails at once instead of passing as a listener that was not
        // called.
        throw std::logic_error(name);
    };
    for (const char* name : {"A", "B", "C", "D", "E", "N"}) {
        recorders.push_back(std::make_unique<Recorder<E>>(Recorder<E>{name, &journal}));
    }
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        EventBus<E>::AddListener(find(name).Listener());
    }
    bool acted = false;
    // The actor is called again in the second emit unless it removed itself, so the flag limits
    // the changes to the first one.
    find(c.actor).onCall = [&] {
        if (acted) {
            return;
        }
        acted = true;
        for (const std::string& name : c.removed) {
            EventBus<E>::RemoveListener(find(name).Listener());
        }
        if (c.addNew) {
            EventBus<E>::AddListener(find("N").Listener());
        }
    };

    EXPECT_NO_THROW(EventBus<E>::Emit(nullptr, E{}));
    EXPECT_EQ(journal, c.firstEmit) << c.what;
    journal.clear();
    EventBus<E>::Emit(nullptr, E{});
    EXPECT_EQ(journal, c.secondEmit) << c.what;

    for (auto& r : recorders) {
        // Goes over all six recorders, N included, whether or not they are still listed. Removing
        // an absent listener does nothing.
        EventBus<E>::RemoveListener(r->Listener());
    }
    EXPECT_EQ(EventBus<E>::ListenerCount(), 0) << c.what;
}

// Each case gives the calls of the emit in which the change is made and of the one after it. A
// listener removed before its turn is skipped, one already called is not repeated, and an added
// one waits for the next emit. In the last case B removes A and adds N: the first emit ends as E,
// D, C, B, and the second runs N, E, D, C, B.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventBusChangesDuringEmit,
    ::testing::Values(
        ChangeCase{
            "removes itself", "C", {"C"}, false, {"E", "D", "C", "B", "A"}, {"E", "D", "B", "A"}},
        ChangeCase{"removes one already called",
                   "C",
                   {"D"},
                   false,
                   {"E", "D", "C", "B", "A"},
                   {"E", "C", "B", "A"}},
        ChangeCase{
            "removes the next one", "C", {"B"}, false, {"E", "D", "C", "A"}, {"E", "D", "C", "A"}},
        ChangeCase{
            "removes every earlier one", "C", {"A", "B"}, false, {"E", "D", "C"}, {"E", "D", "C"}},
        ChangeCase{"removes itself and every other one",
                   "D",
                   {"A", "B", "C", "D", "E"},
                   false,
                   {"E", "D"},
                   {}},
        ChangeCase{"adds a listener",
                   "C",
                   {},
                   true,
                   {"E", "D", "C", "B", "A"},
                   {"N", "E", "D", "C", "B", "A"}},
        ChangeCase{"adds one and removes one not yet called",
                   "B",
                   {"A"},
                   true,
                   {"E", "D", "C", "B"},
                   {"N", "E", "D", "C", "B"}}));

TEST_F(EventBusBehaviour, NestedEmitsRunCompletelyWithTheirOwnPosition) {
    using E = Ping<11>;
    Journal journal;
    Recorder<E> a{"A", &journal}, b{"B", &journal}, c{"C", &journal}, n{"N", &journal};
    EventBus<E>::AddListener(a.Listener());
    EventBus<E>::AddListener(b.Listener());
    EventBus<E>::AddListener(c.Listener());
    // Counts the calls of B. It is 0 when C runs in the outer emit, so C does nothing there, and 1
    // when C runs in the inner emit, where it removes A. The second call of B raises it to 2,
    // which stops a third level.
    int depth = 0;
    // B, called first in the outer emit, adds N and emits again; the inner
    // emit calls N (added before it began) and removes A from inside C, so
    // neither emit calls A.
    b.onCall = [&] {
        if (depth++ == 0) {
            EventBus<E>::AddListener(n.Listener());
            EventBus<E>::Emit(nullptr, E{});
        }
    };
    c.onCall = [&] {
        if (depth == 1) {
            EventBus<E>::RemoveListener(a.Listener());
        }
    };

    EventBus<E>::Emit(nullptr, E{});

    // The outer emit gives C, B; the inner one gives N, C, B. On return the outer emit would call
    // A next, but A is gone.
    EXPECT_EQ(journal, (Journal{"C", "B", "N", "C", "B"}));
    // B, C and N remain: A was removed and N added during the emits.
    EXPECT_EQ(EventBus<E>::ListenerCount(), 3);
    EventBus<E>::RemoveListener(b.Listener());
    EventBus<E>::RemoveListener(c.Listener());
    EventBus<E>::RemoveListener(n.Listener());
    EXPECT_EQ(EventBus<E>::ListenerCount(), 0);
}

// Records with and without listed members, for the emit log.
struct Scored {
    int Points() const { return 12; }
    bool Won() const { return true; }
    static auto SummaryMembers() {
        using Quorvale::Ostrel::Common::Utility::SummaryMember;
        return std::tuple{SummaryMember("Points", &Scored::Points),
                          SummaryMember("Won", &Scored::Won)};
    }
};
// Has no member list, so its log entry has nothing between the header and the closing line break.
struct Bare {};

struct LogCase {
    bool logEmit;
    bool logArguments;
    std::vector<std::string> expected;  // info entries, in order
};

// Cases print as their name in test names and messages.
void PrintTo(const LogCase& c, std::ostream* os) {
    *os << (c.logEmit ? "Emit" : "NoEmit")
        << (c.logArguments ? "WithArguments" : "WithoutArguments");
}

class EventBusEmitLog : public EventBusTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(EventBusEmitLog, WritesOneEntryPerEmit) {
    const LogCase& c = GetParam();
    config->logEmit = c.logEmit;
    config->logArguments = c.logArguments;
    // Neither type has listeners here, yet an emit with nobody to call still produces an entry.
    EventBus<Scored>::Emit(nullptr, Scored{});
    EventBus<Bare>::Emit(nullptr, Bare{});

    std::vector<std::string> infos;
    for (const auto& entry : log.Entries()) {
        // Compares only info entries, so entries of other levels do not affect the result.
        if (entry.level == Level::Info) {
            infos.push_back(entry.text);
        }
    }
    EXPECT_EQ(infos, c.expected);
}

// Without arguments an entry is just the header line. With them come the member lines and one more
// line break, which Bare gets too. Asking for arguments while emits are not logged writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventBusEmitLog,
    ::testing::Values(
        LogCase{true,
                true,
                {"EventBus<Scored>: Emitting to 0 listeners\nPoints: 12\nWon: True\n\n",
                 "EventBus<Bare>: Emitting to 0 listeners\n\n"}},
        LogCase{true,
                false,
                {"EventBus<Scored>: Emitting to 0 listeners\n",
                 "EventBus<Bare>: Emitting to 0 listeners\n"}},
        LogCase{false, true, {}}, LogCase{false, false, {}}));

TEST_F(EventBusBehaviour, LogsAdditionsAndRemovalsWhenAsked) {
    using E = Ping<13>;
    config->logAddListener = true;
    config->logRemoveListener = true;
    config->logEmit = true;
    Journal journal;
    Recorder<E> a{"A", &journal}, stranger{"S", &journal};
    EventBus<E>::AddListener(a.Listener());
    EventBus<E>::Emit(nullptr, E{});
    EventBus<E>::RemoveListener(stranger.Listener());  // never added: still logged
    EventBus<E>::RemoveListener(a.Listener());

    const std::string name = "EventBus<Ping<13>>";
    // The display name carries the template argument but no namespace.
    EXPECT_EQ(EventBus<E>::TypeName(), name);
    // The whole log is compared, so an extra entry would fail too. The two removals read alike
    // because the entry does not say whether the listener was found.
    EXPECT_EQ(log.Entries(),
              (std::vector<Engine::Log::Entry>{{Level::Info, name + ": Adding listener"},
                                               {Level::Info, name + ": Emitting to 1 listeners\n"},
                                               {Level::Info, name + ": Removing listener"},
                                               {Level::Info, name + ": Removing listener"}}));
}

// The observer sees every emit before its listeners, with logging on or off,
// and nothing once it is removed.
TEST_F(EventBusBehaviour, TheEmitObserverSeesEveryEmitBeforeItsListeners) {
    using E = Ping<15>;
    // Static, because the observer lambda captures nothing and can reach only variables of static
    // storage. It points at the same journal the recorder uses, which shows the observer's entry
    // landing before the listener's.
    static Journal* seen = nullptr;
    Journal journal;
    seen = &journal;
    Recorder<E> a{"A", &journal};
    EventBus<E>::AddListener(a.Listener());
    Quorvale::Ostrel::Common::EventBus::SetEmitObserver(
        [](const Quorvale::Ostrel::Common::EventBus::EmittedEvent& emitted) {
            seen->push_back("observed " + std::string(emitted.name));
        });
    for (bool logEmit : {false, true}) {
        journal.clear();
        log.Sink().Clear();
        config->logEmit = logEmit;
        EventBus<E>::Emit(nullptr, E{});
        EventBus<Bare>::Emit(nullptr, Bare{});
        // Bare has no listener and is observed all the same.
        EXPECT_EQ(journal, (Journal{"observed Ping<15>", "A", "observed Bare"})) << logEmit;
        EXPECT_EQ(log.Entries().size(), logEmit ? 2u : 0u) << logEmit;
    }
    // The observer stays set until replaced, and it writes through a pointer to a local journal,
    // so it has to be cleared before the test ends.
    Quorvale::Ostrel::Common::EventBus::SetEmitObserver(nullptr);
    journal.clear();
    EventBus<E>::Emit(nullptr, E{});
    EXPECT_EQ(journal, (Journal{"A"}));
    EventBus<E>::RemoveListener(a.Listener());
}

// The observer tells events apart by type, not by name, and reads the event
// itself: two event types of one display name stay apart.
namespace other {
// Has the same name and layout as the other Ping but is a distinct type, so only a comparison by
// type can separate the two.
template <int N>
struct Ping {
    int value = 0;
};
}  // namespace other

TEST_F(EventBusBehaviour, TheEmitObserverIsGivenTheEventsTypeAndTheEventItself) {
    static std::vector<std::string> seen;
    // A static keeps its content if the test is repeated in the same process, so it is emptied
    // first.
    seen.clear();
    Quorvale::Ostrel::Common::EventBus::SetEmitObserver(
        [](const Quorvale::Ostrel::Common::EventBus::EmittedEvent& emitted) {
            // As gives a pointer to the event when the type matches and null otherwise, so the
            // chain picks one branch per event.
            if (const auto* ping = emitted.As<Ping<16>>()) {
                seen.push_back("Ping " + std::to_string(ping->value));
            } else if (const auto* stranger = emitted.As<other::Ping<16>>()) {
                seen.push_back("other Ping " + std::to_string(stranger->value));
            } else if (emitted.Is<Bare>()) {
                seen.push_back("Bare");
            }
            // Appends to the entry just pushed, so one of the branches must have matched. A new
            // event type emitted in this test needs a branch of its own.
            seen.back() += " as " + std::string(emitted.name);
        });
    EventBus<Ping<16>>::Emit(nullptr, Ping<16>{42});
    EventBus<other::Ping<16>>::Emit(nullptr, other::Ping<16>{7});
    EventBus<Bare>::Emit(nullptr, Bare{});
    Quorvale::Ostrel::Common::EventBus::SetEmitObserver(nullptr);
    // Both Ping events carry the name Ping<16>, and the values 42 and 7 show that each was read as
    // its own type.
    EXPECT_EQ(seen, (std::vector<std::string>{"Ping 42 as Ping<16>", "other Ping 7 as Ping<16>",
                                              "Bare as Bare"}));
}

// A plain test without the fixture, so no config module is registered for it.
TEST(EventBusWithoutConfig, EveryOperationRaisesBeforeChangingAnything) {
    using E = Ping<14>;
    Journal journal;
    Recorder<E> a{"A", &journal};
    const std::string message =
        "No instances of EventBusConfigModule is registered! Make sure you have an instance "
        "registered on the ModuleRegistry.";
    auto expectNoInstance = [&](auto&& operation) {
        try {
            operation();
            // Reached only if the operation returns normally. An exception of another type is not
            // caught here and fails the test through the framework.
            ADD_FAILURE() << "no error raised";
        } catch (const OstrelCommonException& e) {
            EXPECT_EQ(e.what(), message);
        }
    };
    expectNoInstance([&] { EventBus<E>::AddListener(a.Listener()); });
    expectNoInstance([&] { EventBus<E>::RemoveListener(a.Listener()); });
    expectNoInstance([&] { EventBus<E>::Emit(nullptr, E{}); });
    // The count can be read without a config module. Zero shows that the failed addition was
    // refused before the list was touched.
    EXPECT_EQ(EventBus<E>::ListenerCount(), 0);
    EXPECT_TRUE(journal.empty());
}

}  // namespace

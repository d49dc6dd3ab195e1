// bench-links: framework_core
// Emitting an event to 1, 8 and 64 listeners with logging off, against three
// baselines and the common peer (Boost.Signals2): direct calls of the
// handlers (the physical floor), a plain list of {receiver, function pointer}
// pairs called in reverse (the floor of any list of listeners) and a list of
// std::function. The allocs_per_emit counter counts heap allocations made
// during the timed emits; every run checks that each handler was called
// once per emit, and fails otherwise.
//
// One process's figures fall into one of a few modes that last for the
// process (placement in memory): compare the bus with its floor as the
// median over several processes, with bench/event_bus_ratio.py.

#include <benchmark/benchmark.h>

#include <atomic>
#include <boost/signals2.hpp>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/checked_run.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "framework/module_management/module_registry.hpp"

namespace {
std::atomic<long> g_allocations{0};
}

// Counts every allocation; malloc and free stand behind new and delete (GCC
// cannot see that they pair up when it inlines them).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Quorvale::Ostrel::Common::EventBus::EventBus;
using Quorvale::Ostrel::Common::EventBus::EventBusConfigModule;
using Quorvale::Ostrel::Common::EventBus::EventSender;
using Quorvale::Ostrel::Common::EventBus::MakeListener;

struct ScoreEvent {
    int points = 0;
};

// Each receiver on its own cache line, as listeners are separate objects.
// Packed eight bytes apart, the handlers' stores to neighbouring counters made
// the plain list's emit to 8 listeners take 9.3 ns in some processes and
// 12.3 ns in others, a mode of the store queue rather than of the list.
struct alignas(64) Receiver {
    long total = 0;
    [[gnu::noinline]] void OnScore(EventSender, const ScoreEvent& e) { total += e.points; }
};

using Handler = void(EventSender, const ScoreEvent&);

// Fails the run unless every handler was called once per emit.
void ReportWork(benchmark::State& state, const std::vector<Receiver>& receivers, long before) {
    for (const Receiver& r : receivers) {
        if (r.total != static_cast<long>(state.iterations())) {
            state.SkipWithError("a listener was not called once per emit");
            return;
        }
    }
    state.counters["allocs_per_emit"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                           static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The handlers called one by one, with nothing between them.
void DirectCalls(benchmark::State& state) {
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    const long before = g_allocations.load();
    for (auto _ : state) {
        const ScoreEvent e{1};
        for (std::size_t i = receivers.size(); i-- > 0;) {
            receivers[i].OnScore(nullptr, e);
        }
        benchmark::ClobberMemory();
    }
    ReportWork(state, receivers, before);
}

// A receiver and a plain function that calls its handler, as a bus keeps them.
struct PlainListener {
    void* receiver;
    void (*call)(void*, EventSender, const ScoreEvent&);
};

// The list kept where a bus keeps its own, outside the emitting function's
// stack frame: a list on that frame is reloaded beside the return addresses
// that every call pushes, and cost the plain list 15.5 ns at 8 listeners
// against the bus's 10.8.
std::vector<PlainListener> g_plainListeners;

void FunctionPointerList(benchmark::State& state) {
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    std::vector<PlainListener>& listeners = g_plainListeners;
    listeners.clear();
    for (Receiver& r : receivers) {
        listeners.push_back({&r, [](void* self, EventSender s, const ScoreEvent& e) {
                                 static_cast<Receiver*>(self)->OnScore(s, e);
                             }});
    }
    // A list of listeners may change between emits, so each emit reads it
    // afresh, as a bus reads its own: the memory clobber below makes the
    // compiler assume that the list has changed.
    const long before = g_allocations.load();
    for (auto _ : state) {
        const ScoreEvent e{1};
        for (std::size_t i = listeners.size(); i-- > 0;) {
            listeners[i].call(listeners[i].receiver, nullptr, e);
        }
        benchmark::ClobberMemory();
    }
    ReportWork(state, receivers, before);
}

void StdFunctionReverse(benchmark::State& state) {
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    std::vector<std::function<Handler>> listeners;
    for (Receiver& r : receivers) {
        listeners.emplace_back([&r](EventSender s, const ScoreEvent& e) { r.OnScore(s, e); });
    }
    benchmark::DoNotOptimize(listeners);  // read afresh by each emit, as above
    const long before = g_allocations.load();
    for (auto _ : state) {
        const ScoreEvent e{1};
        for (std::size_t i = listeners.size(); i-- > 0;) {
            listeners[i](nullptr, e);
        }
        benchmark::ClobberMemory();
    }
    ReportWork(state, receivers, before);
}

void EventBusEmit(benchmark::State& state) {
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    for (Receiver& r : receivers) {
        EventBus<ScoreEvent>::AddListener(MakeListener<&Receiver::OnScore>(&r));
    }
    const long before = g_allocations.load();
    for (auto _ : state) {
        EventBus<ScoreEvent>::Emit(nullptr, ScoreEvent{1});
        benchmark::ClobberMemory();
    }
    ReportWork(state, receivers, before);
    for (Receiver& r : receivers) {
        EventBus<ScoreEvent>::RemoveListener(MakeListener<&Receiver::OnScore>(&r));
    }
}

void Signals2(benchmark::State& state) {
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    boost::signals2::signal<Handler> signal;
    for (Receiver& r : receivers) {
        signal.connect([&r](EventSender s, const ScoreEvent& e) { r.OnScore(s, e); },
                       boost::signals2::at_front);
    }
    const long before = g_allocations.load();
    for (auto _ : state) {
        signal(nullptr, ScoreEvent{1});
        benchmark::ClobberMemory();
    }
    ReportWork(state, receivers, before);
}

BENCHMARK(DirectCalls)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(FunctionPointerList)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(StdFunctionReverse)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(EventBusEmit)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(Signals2)->Arg(1)->Arg(8)->Arg(64);

}  // namespace

int main(int argc, char** argv) {
    // Every bus operation reads the registered settings module.
    auto config = std::make_unique<EventBusConfigModule>();
    config->logEmit = false;
    Quorvale::Ostrel::Common::ModuleManagement::ModuleRegistry registry;
    registry.modules.push_back(config.get());
    registry.Bootstrap();

    return Bench::RunCheckedBenchmarks(argc, argv);
}

#pragma once
// Routines: resumable procedures written as C++20 coroutines.
//
//   Engine::Routine Blink(Ref<Light> light) {
//       while (light) {
//           light->Toggle();
//           co_await Engine::WaitForSeconds{0.5f};
//       }
//   }
//   component.StartRoutine(Blink(light));
//
// Creating a routine runs nothing. Starting it on a host component runs its
// first step at once, up to its first wait; each later step runs in the
// routine phase of a later frame, once its wait is over. `co_await` of another
// routine runs that routine at once; the awaiting routine goes on in the same
// call if it finishes without waiting, and an error it raises passes to the
// awaiting routine. An error that leaves a routine ends it and is logged.
//
// Frame safety: never take reference parameters that may dangle across a
// wait, and never make a capturing lambda itself a coroutine; pass values or
// Ref<T>.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/routine/coroutine.hpp"

namespace Engine {

namespace detail {
struct RoutineTask;
}

// What a suspended routine waits for. Every wait resumes in a later frame.
struct Wait {
    enum class Kind { NextFrame, Seconds, RealtimeSeconds, Condition };
    Kind kind = Kind::NextFrame;
    double until = 0.0;
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool Valid() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.done(); }

    struct Awaiter;
    Awaiter operator co_await() && noexcept;

    // The outermost frame; the routine keeps owning it.
    Handle RootHandle() const { return _handle; }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

namespace detail {
// What a started routine waits for while suspended, and the frame it began
// waiting in. It lives in the scheduler's record of the routine, where the
// routine phase checks it; the awaiters write it through the promise.
struct WaitState {
    std::int64_t since = 0;
    Wait wait;
    const std::int64_t* frameCounter = nullptr;  // the runtime's frame number
};
}  // namespace detail

struct Routine::promise_type {
    detail::WaitState* waiting = nullptr;  // null until the routine is started
    detail::RoutineTask* task = nullptr;
    Handle awaiting;  // the routine that co_awaits this one, if any
    std::exception_ptr error;

    // Frames come from a per-thread pool of recycled blocks, since routines
    // start and end all the time (a state machine transition makes three).
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    // A routine resumed by hand, never started, has nothing to wait in.
    void BeginWait(Wait::Kind kind, double until) {
        if (waiting != nullptr) {
            waiting->wait.kind = kind;
            waiting->wait.until = until;
            waiting->since = *waiting->frameCounter;
        }
    }
    void BeginWaitUntil(std::function<bool()>&& condition) {
        if (waiting != nullptr) {
            waiting->wait.condition = std::move(condition);
            BeginWait(Wait::Kind::Condition, 0.0);
        }
    }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
};

struct Routine::Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    bool await_suspend(Handle parent);
    void await_resume();
};

inline Routine::Awaiter Routine::operator co_await() && noexcept {
    return Awaiter{_handle};
}

namespace detail {
double ClockNow(Wait::Kind kind);
}  // namespace detail

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().BeginWait(Wait::Kind::NextFrame, 0.0);
    }
    void await_resume() const noexcept {}
};

// Resumes once this much scaled game time (or, for the real-time form, real
// time whatever the time scale) has passed.
template <Wait::Kind kKind>
struct WaitForTime {
    double until;
    explicit WaitForTime(float seconds) : until(detail::ClockNow(kKind) + seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().BeginWait(kKind, until); }
    void await_resume() const noexcept {}
};
using WaitForSeconds = WaitForTime<Wait::Kind::Seconds>;
using WaitForSecondsRealtime = WaitForTime<Wait::Kind::RealtimeSeconds>;

// Resumes in the first later frame in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().BeginWaitUntil(std::move(condition)); }
    void await_resume() const noexcept {}
};
// Resumes in the first later frame in which the condition no longer holds.
struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> c) : WaitUntil([c = std::move(c)] { return !c(); }) {}
};

// A started routine, seen from outside: it may be asked whether it still
// runs. It stays safe to ask after the routine, its host or its runtime are
// gone (the answer is then no).
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;

private:
    friend class RoutineScheduler;
    RoutineHandle(detail::RoutineTask* task, std::uint32_t generation, std::uint32_t scheduler)
        : _task(task), _generation(generation), _scheduler(scheduler) {}

    detail::RoutineTask* _task = nullptr;
    std::uint32_t _generation = 0;  // of the task record, which is reused
    std::uint32_t _scheduler = 0;   // the serial number of the scheduler
};

}  // namespace Engine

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

#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/routine/coroutine.hpp"

namespace Engine {

namespace detail {
struct RoutineTask;
}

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

struct Routine::promise_type {
    detail::RoutineTask* task = nullptr;
    Handle awaiting;  // the routine that co_awaits this one, if any
    std::exception_ptr error;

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

// What a suspended routine waits for. Every wait resumes in a later frame.
struct Wait {
    enum class Kind { NextFrame, Seconds, RealtimeSeconds, Condition };
    Kind kind = Kind::NextFrame;
    double until = 0.0;
    std::function<bool()> condition;
};

namespace detail {
// Records `wait` on the task of the suspending routine.
void SuspendOn(Routine::Handle routine, Wait wait);
}  // namespace detail

// Awaitable base of every wait kind.
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SuspendOn(h, std::move(wait)); }
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame : WaitAwaiter {
    NextFrame() : WaitAwaiter{Wait{Wait::Kind::NextFrame, 0.0, {}}} {}
};
// Resumes once this much scaled game time has passed.
struct WaitForSeconds : WaitAwaiter {
    explicit WaitForSeconds(float seconds);
};
// Resumes once this much real time has passed, whatever the time scale.
struct WaitForSecondsRealtime : WaitAwaiter {
    explicit WaitForSecondsRealtime(float seconds);
};
// Resumes in the first later frame in which the condition holds.
struct WaitUntil : WaitAwaiter {
    explicit WaitUntil(std::function<bool()> condition)
        : WaitAwaiter{Wait{Wait::Kind::Condition, 0.0, std::move(condition)}} {}
};
// Resumes in the first later frame in which the condition no longer holds.
struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> condition)
        : WaitUntil([c = std::move(condition)] { return !c(); }) {}
};

// A started routine, seen from outside: it may be asked whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineTask> task) : _task(std::move(task)) {}
    bool IsRunning() const;
    const std::weak_ptr<detail::RoutineTask>& Task() const { return _task; }

private:
    std::weak_ptr<detail::RoutineTask> _task;
};

}  // namespace Engine

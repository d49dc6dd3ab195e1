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
#include <limits>
#include <memory>
#include <utility>

#include "engine/routine/coroutine.hpp"

namespace Engine {

namespace detail {
struct RoutineStep;
struct RoutineTask;
}  // namespace detail

// The kinds of waits a suspended routine may be in. Every wait resumes in a
// later frame.
struct Wait {
    enum class Kind { NextFrame, Seconds, RealtimeSeconds, Condition };
};

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) {
                _handle.destroy();
            }
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    ~Routine() {
        if (_handle) {
            _handle.destroy();
        }
    }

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
// What the routine phase checks of a started routine at every frame and what
// its awaiters write, kept together at the front of the scheduler's record
// of the routine (one cache line with the rest of it).
struct RoutineStep {
    // Set in the gate while the routine waits for time or a condition.
    static constexpr std::int64_t OtherWait = std::int64_t{1} << 62;
    // The gate of a finished task: past every frame, other wait or not.
    static constexpr std::int64_t Ended = std::numeric_limits<std::int64_t>::max();

    Routine::Handle leaf;  // the innermost routine, the one that waits
    // The phase resumes the routine at once when its gate is below the frame
    // number: the frame it was started in, with OtherWait set while the wait
    // is not for the next frame (then that wait decides); Ended once the
    // task has finished. The phase runs once per frame, so a step it ran
    // needs no new frame number.
    std::int64_t gate = 0;
    double until = 0.0;  // of a timed wait
    // Of a condition wait: the awaiter's own, which lives in the waiting
    // frame for as long as the wait lasts.
    const std::function<bool()>* condition = nullptr;
    Wait::Kind kind = Wait::Kind::NextFrame;
    bool running = false;   // a step of it is on the stack, outside the phase's walk
    bool finished = false;  // stopped or ended; its record awaits the sweep
    // The step must be looked at once it returns: a routine of the task
    // ended (control goes back to the routine that awaited it, or the task
    // ends), or the task was stopped.
    bool attention = false;

    // Called by the awaiters of time and conditions as they suspend and
    // resume; a wait for the next frame writes nothing.
    void BeginOtherWait(Wait::Kind waitKind) {
        kind = waitKind;
        gate |= OtherWait;
    }
    void EndOtherWait() {
        kind = Wait::Kind::NextFrame;
        condition = nullptr;
        gate &= ~OtherWait;
    }
};

// Frames come from per-thread lists of recycled blocks in size classes of
// FrameGrain bytes, since routines start and end all the time (a state
// machine transition makes three); bigger frames come from the heap each
// time. The sanitizer builds take every frame from the heap, so that they
// still see a frame used after it ended (g++ says so with a macro, clang
// through __has_feature).
constexpr std::size_t FrameGrain = 64;
constexpr std::size_t FrameClasses = 16;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool PoolFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool PoolFrames = false;
#else
constexpr bool PoolFrames = true;
#endif
#else
constexpr bool PoolFrames = true;
#endif
// A free block holds the next free block of its class. Trivially destructible,
// so that reaching it costs no guard; the blocks go back to the heap when the
// thread ends (see NewFrameBlock).
inline thread_local constinit void* t_freeFrames[FrameClasses] = {};
// A new block of the class, from the heap.
void* NewFrameBlock(std::size_t sizeClass);
}  // namespace detail

struct Routine::promise_type {
    detail::RoutineStep* step = nullptr;  // null until the routine is started
    Handle awaiting;                      // the routine that co_awaits this one, if any
    std::exception_ptr error;

    static void* operator new(std::size_t size) {
        const std::size_t sizeClass = (size + detail::FrameGrain - 1) / detail::FrameGrain;
        if (!detail::PoolFrames || sizeClass > detail::FrameClasses) {
            return ::operator new(size);
        }
        void*& head = detail::t_freeFrames[sizeClass - 1];
        if (void* block = head) [[likely]] {
            head = *static_cast<void**>(block);
            return block;
        }
        return detail::NewFrameBlock(sizeClass);
    }
    static void operator delete(void* frame, std::size_t size) noexcept {
        const std::size_t sizeClass = (size + detail::FrameGrain - 1) / detail::FrameGrain;
        if (!detail::PoolFrames || sizeClass > detail::FrameClasses) {
            ::operator delete(frame);
            return;
        }
        void*& head = detail::t_freeFrames[sizeClass - 1];
        *static_cast<void**>(frame) = head;
        head = frame;
    }

    // Tells the task that its leaf routine ended, so that the step that ran
    // it hands control back (see Routine::Awaiter for one that ends at once).
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle self) const noexcept {
            if (detail::RoutineStep* s = self.promise().step) {
                s->attention = true;
            }
        }
        void await_resume() const noexcept {}
    };

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
};

// Runs the awaited routine at once, inside the awaiting one's step; it takes
// the leaf's place until it ends.
struct Routine::Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    bool await_suspend(Handle parent) {
        promise_type& childPromise = child.promise();
        detail::RoutineStep* step = parent.promise().step;
        childPromise.step = step;
        childPromise.awaiting = parent;
        if (step != nullptr) {
            step->leaf = child;
        }
        child.resume();
        if (!child.done()) {
            return true;
        }
        // Finished without waiting: the parent goes on now, in this call.
        if (step != nullptr) {
            step->leaf = parent;
            step->attention = step->finished;
        }
        return false;
    }
    void await_resume() {
        if (child && child.promise().error) [[unlikely]] {
            std::rethrow_exception(child.promise().error);
        }
    }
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
    void await_suspend(Routine::Handle) const noexcept {}
    void await_resume() const noexcept {}
};

// Resumes once this much scaled game time (or, for the real-time form, real
// time whatever the time scale) has passed.
template <Wait::Kind kKind>
struct WaitForTime {
    double until;
    explicit WaitForTime(float seconds) : until(detail::ClockNow(kKind) + seconds) {}
    bool await_ready() const noexcept { return false; }
    // A routine resumed by hand, never started, has nothing to wait in.
    void await_suspend(Routine::Handle h) noexcept {
        if ((_step = h.promise().step) != nullptr) {
            _step->until = until;
            _step->BeginOtherWait(kKind);
        }
    }
    void await_resume() const noexcept {
        if (_step != nullptr) {
            _step->EndOtherWait();
        }
    }

private:
    detail::RoutineStep* _step = nullptr;
};
using WaitForSeconds = WaitForTime<Wait::Kind::Seconds>;
using WaitForSecondsRealtime = WaitForTime<Wait::Kind::RealtimeSeconds>;

// Resumes in the first later frame in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    // The task holds the condition by address, for as long as this awaiter
    // waits.
    void await_suspend(Routine::Handle h) noexcept {
        if ((_step = h.promise().step) != nullptr) {
            _step->condition = &condition;
            _step->BeginOtherWait(Wait::Kind::Condition);
        }
    }
    void await_resume() const noexcept {
        if (_step != nullptr) {
            _step->EndOtherWait();
        }
    }

private:
    detail::RoutineStep* _step = nullptr;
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

/*
 * Runs coroutines as tasks. Start resumes a routine at once, RunPhase resumes the innermost
 * routine of each task whose wait is over, and AfterStep passes control back up to the routines
 * that awaited it. Awaited routines share the task and wait state of their parent, so the
 * scheduler follows one leaf per task. Ending a task marks it finished and destroys its root frame
 * once no step is running in it; Sweep later takes it off the list and recycles its record under a
 * new generation, which turns old handles stale.
 */
#include "engine/routine/routine.hpp"

#include <fmt/format.h>

#include <array>

#include "engine/core/component.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime_impl.hpp"

namespace Engine {

// The old frame is destroyed before the new one is taken, and the source is left null, so each
// frame has one owner and is destroyed once.
Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = std::exchange(other._handle, nullptr);
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) {
        _handle.destroy();
    }
}

// Starts the child inside the parent's step. The child inherits the task and wait state and
// becomes the leaf, so that if it waits, later steps resume it and not the parent.
bool Routine::Awaiter::await_suspend(Handle parent) {
    auto& childPromise = child.promise();
    childPromise.task = parent.promise().task;
    childPromise.waiting = parent.promise().waiting;
    childPromise.awaiting = parent;
    if (childPromise.task != nullptr) {
        childPromise.task->leaf = child;
    }
    child.resume();
    if (child.done()) {
        if (childPromise.task != nullptr) {
            childPromise.task->leaf = parent;
        }
        return false;  // finished without waiting: the parent goes on now
    }
    return true;
}

// An error that ended the child is thrown again in the parent at its co_await, so it climbs until
// a routine catches it or the root ends with it.
void Routine::Awaiter::await_resume() {
    if (child && child.promise().error) {
        std::rethrow_exception(child.promise().error);
    }
}

bool RoutineHandle::IsRunning() const {
    return _task != nullptr && Runtime::Exists() &&
           CurrentImpl().routines.Running(*this) != nullptr;
}

namespace {

// Frames are recycled in size classes of FrameGrain bytes, up to the largest
// class; bigger ones come from the heap each time. The sanitizer build takes
// every frame from the heap, so that it still sees a frame used after it ended.
constexpr std::size_t FrameGrain = 64;
// With 64-byte grains, the largest pooled frame is 1024 bytes.
constexpr std::size_t FrameClasses = 16;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool PoolFrames = false;
#else
constexpr bool PoolFrames = true;
#endif

struct FramePool {
    // A free block holds the next free block of its class.
    std::array<void*, FrameClasses> free{};
    ~FramePool() {
        for (void* block : free) {
            while (block != nullptr) {
                // The link lies inside the block, so it must be read before the block is deleted.
                void* next = *static_cast<void**>(block);
                ::operator delete(block);
                block = next;
            }
        }
    }
};
// One pool per thread needs no lock; a frame freed on another thread joins that thread's lists.
thread_local FramePool t_framePool;

std::size_t FrameClass(std::size_t size) {
    // Rounds up: 64 bytes give class 1, 65 give class 2.
    return (size + FrameGrain - 1) / FrameGrain;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t sizeClass = FrameClass(size);
    if (!PoolFrames || sizeClass > FrameClasses) {
        return ::operator new(size);
    }
    void*& head = t_framePool.free[sizeClass - 1];
    if (void* block = head) {
        head = *static_cast<void**>(block);
        return block;
    }
    // Allocates the full class size, not the requested one, so that any later frame of the class
    // fits in the block.
    return ::operator new(sizeClass* FrameGrain);
}

// The size must lead to the same class as in operator new. The frame is dead by now, so its first
// bytes can hold the free-list link.
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t sizeClass = FrameClass(size);
    if (!PoolFrames || sizeClass > FrameClasses) {
        ::operator delete(frame);
        return;
    }
    void*& head = t_framePool.free[sizeClass - 1];
    *static_cast<void**>(frame) = head;
    head = frame;
}

namespace detail {
double ClockNow(Wait::Kind kind) {
    const Runtime::Impl& impl = CurrentImpl();
    return kind == Wait::Kind::RealtimeSeconds ? impl.realtime : impl.elapsed;
}
}  // namespace detail

namespace {
std::string DescribeError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}
}  // namespace

namespace {
// A handle carries the serial of its scheduler, so one kept from an earlier scheduler does not
// match a later one.
std::uint32_t NextSchedulerSerial() {
    static std::uint32_t serial = 0;
    return ++serial;
}
}  // namespace

RoutineScheduler::RoutineScheduler(Runtime::Impl& impl)
    : _impl(impl), _serial(NextSchedulerSerial()) {}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

// Records come in blocks that never move, because handles, promises and the task list keep
// pointers to them. A reused record keeps its generation count.
detail::RoutineTask& RoutineScheduler::NewTask() {
    if (_free.empty()) {
        constexpr std::size_t BlockSize = 64;
        _blocks.push_back(std::make_unique<detail::RoutineTask[]>(BlockSize));
        detail::RoutineTask* block = _blocks.back().get();
        // Taken from the back: the block's records go out in address order.
        for (std::size_t i = BlockSize; i-- > 0;) {
            _free.push_back(&block[i]);
        }
    }
    detail::RoutineTask& task = *_free.back();
    _free.pop_back();
    task.running = false;
    task.finished = false;
    return task;
}

void RoutineScheduler::Release(detail::RoutineTask& task) {
    task.root = Routine();
    task.leaf = nullptr;
    task.waiting.wait.condition = nullptr;
    task.host = nullptr;
    task.finished = true;
    ++task.generation;  // the handles of the routine now read as ended
    _free.push_back(&task);
}

detail::RoutineTask* RoutineScheduler::Running(const RoutineHandle& handle) const {
    detail::RoutineTask* task = handle._task;
    // The serial is compared before the record is read: records are freed with their scheduler, so
    // a handle from another one must not be followed.
    if (task == nullptr || handle._scheduler != _serial || task->generation != handle._generation ||
        task->finished) {
        return nullptr;
    }
    return task;
}

// Runs the routine up to its first wait before returning, so the handle may already read as ended.
// An invalid routine gives an empty handle.
RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
    if (!routine.Valid()) {
        return {};
    }
    detail::RoutineTask& task = NewTask();
    task.root = std::move(routine);
    task.leaf = task.root.RootHandle();
    task.waiting = {};
    task.waiting.frameCounter = &_impl.frame;
    task.leaf.promise().task = &task;
    task.leaf.promise().waiting = &task.waiting;
    task.host = &host;
    host._routineCount++;
    _tasks.push_back(&task);
    const RoutineHandle handle(&task, task.generation, _serial);
    _impl.callDepth++;
    task.running = true;
    task.leaf.resume();
    task.running = false;
    AfterStep(task);
    _impl.callDepth--;
    return handle;
}

void RoutineScheduler::AfterStep(detail::RoutineTask& task) {
    if (!task.finished && !task.leaf.done()) {
        return;
    }
    // Finished routines hand control back to the routine that awaited them,
    // in this same step.
    task.running = true;
    // If A awaits B and B awaits C, the end of C resumes B, and if B then ends too, the next turn
    // resumes A. The leaf is set before the resume because the resumed routine may await a new
    // child, which makes itself the leaf. A finished root has nothing awaiting it and ends the
    // loop.
    while (!task.finished && task.leaf.done()) {
        Routine::Handle awaiting = task.leaf.promise().awaiting;
        if (!awaiting) {
            break;
        }
        task.leaf = awaiting;
        awaiting.resume();
    }
    task.running = false;
    if (task.finished || task.leaf.done()) {
        Finish(task);
    }
}

// Can run twice for one task: a routine stopped during its own step is only marked here, and
// AfterStep calls again once the step has returned. The finished flag keeps the host's count from
// dropping twice.
void RoutineScheduler::Finish(detail::RoutineTask& task) {
    if (task.root.Valid() && task.root.Done() && !task.finished) {
        const auto& error = task.root.RootHandle().promise().error;
        if (error) {
            Log::Error(DescribeError(error));
        }
    }
    if (!task.finished) {
        task.finished = true;
        task.host->_routineCount--;
    }
    _hasFinished = true;
    // A frame must not be destroyed while its code is still running.
    if (!task.running) {
        // Destroying the frames runs the destructors of their locals, which
        // is user code.
        _impl.callDepth++;
        task.root = Routine();
        _impl.callDepth--;
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (detail::RoutineTask* task = Running(handle)) {
        Finish(*task);
    }
}

void RoutineScheduler::StopAll(const Component& host) {
    // Goes by index and reads the size anew each time, since destructors run by Finish may start
    // routines and make the list reallocate.
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        auto& task = *_tasks[i];
        if (!task.finished && task.host == &host) {
            Finish(task);
        }
    }
}

void RoutineScheduler::RunPhase() {
    const std::int64_t frame = _impl.frame;
    const double elapsed = _impl.elapsed;
    const double realtime = _impl.realtime;
    // Steps run user code: nothing is swept under this walk.
    _impl.iteratingPhase++;
    // Tasks started during the walk lie beyond this count; Start has already given them their
    // first step.
    const std::size_t count = _tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A step may stop this task or start others; the list only grows
        // during the phase, and finished tasks are swept after it.
        detail::RoutineTask& task = *_tasks[i];
        if (task.finished) {
            continue;
        }
        const detail::WaitState& waiting = task.waiting;
        // A wait begun in frame 10 is first looked at in frame 11, even if its time is already up.
        if (waiting.since >= frame) {
            continue;  // began waiting in this frame
        }
        switch (waiting.wait.kind) {
            case Wait::Kind::NextFrame:
                break;
            case Wait::Kind::Seconds:
                // The limit is a point in time, not a duration: with until at 2.5, the task sleeps
                // at 2.4 and goes on at 2.5.
                if (elapsed < waiting.wait.until) {
                    continue;
                }
                break;
            case Wait::Kind::RealtimeSeconds:
                if (realtime < waiting.wait.until) {
                    continue;
                }
                break;
            case Wait::Kind::Condition:
                // False can also mean that the condition threw and the task has been finished.
                if (!ConditionHolds(task)) {
                    continue;
                }
                break;
        }
        task.running = true;
        task.leaf.resume();
        task.running = false;
        if (task.finished || task.leaf.done()) [[unlikely]] {
            AfterStep(task);
        }
    }
    _impl.iteratingPhase--;
}

bool RoutineScheduler::ConditionHolds(detail::RoutineTask& task) {
    const auto& condition = task.waiting.wait.condition;
    // An empty condition counts as met, so the routine goes on instead of waiting forever.
    if (!condition) {
        return true;
    }
    // A condition is user code: an error in it ends the routine.
    _impl.callDepth++;
    try {
        const bool holds = condition();
        _impl.callDepth--;
        return holds;
    } catch (const std::exception& e) {
        _impl.callDepth--;
        Log::Error(e.what());
    } catch (...) {
        _impl.callDepth--;
        Log::Error("unknown error");
    }
    Finish(task);
    return false;
}

// Must not run during RunPhase, which walks the list by index up to a fixed count. A finished task
// still inside a step is kept; its second Finish sets the flag again for a later sweep.
void RoutineScheduler::Sweep() {
    if (!_hasFinished) {
        return;
    }
    _hasFinished = false;
    std::erase_if(_tasks, [this](detail::RoutineTask* task) {
        if (task->finished && !task->running) {
            Release(*task);
            return true;
        }
        return false;
    });
}

// Destroys all frames before releasing any record, so a destructor that touches another routine's
// handle still finds that record unrecycled. Each task is marked finished first, which makes a
// Stop on it do nothing.
void RoutineScheduler::Clear() {
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        _tasks[i]->finished = true;
        _tasks[i]->root = Routine();
    }
    for (detail::RoutineTask* task : _tasks) {
        Release(*task);
    }
    _tasks.clear();
}

}  // namespace Engine

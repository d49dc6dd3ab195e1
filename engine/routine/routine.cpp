#include "engine/routine/routine.hpp"

#include <fmt/format.h>

#include <limits>

#include "engine/routine/routine_scheduler.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"

namespace Engine {

bool RoutineHandle::IsRunning() const {
    return _task != nullptr && Runtime::Exists() &&
           Runtime::Current().Service<RoutineScheduler>().Running(*this) != nullptr;
}

namespace {
// Gives the recycled frame blocks of a thread back to the heap when the
// thread ends. Reached only when a block is first taken from the heap, so
// that the lists themselves stay free of a guard.
struct FrameBlockReturn {
    bool armed = false;
    ~FrameBlockReturn() {
        for (void*& head : detail::t_freeFrames) {
            while (head != nullptr) {
                void* next = *static_cast<void**>(head);
                ::operator delete(head);
                head = next;
            }
        }
    }
};
thread_local FrameBlockReturn t_frameBlockReturn;
}  // namespace

void* detail::NewFrameBlock(std::size_t sizeClass) {
    t_frameBlockReturn.armed = true;  // its first use registers it for the thread's end
    return ::operator new(sizeClass* FrameGrain);
}

namespace detail {
double ClockNow(Wait::Kind kind) {
    const Clock& clock = Runtime::Current().GetClock();
    return kind == Wait::Kind::RealtimeSeconds ? clock.Realtime() : clock.Elapsed();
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

// A handle carries the serial of its scheduler, so one kept from an earlier scheduler does not
// match a later one.
std::uint32_t NextSchedulerSerial() {
    static std::uint32_t serial = 0;
    return ++serial;
}
}  // namespace

RoutineScheduler::RoutineScheduler()
    : _clock(Runtime::Current().GetClock()),
      _calls(Runtime::Current().Calls()),
      _serial(NextSchedulerSerial()) {}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

detail::RoutineTask& RoutineScheduler::NewTask() {
    if (_free.empty()) [[unlikely]] {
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
    task.gate = 0;
    task.kind = Wait::Kind::NextFrame;
    task.running = false;
    task.finished = false;
    task.attention = false;
    return task;
}

void RoutineScheduler::Release(detail::RoutineTask& task) {
    task.root = Routine();
    task.leaf = nullptr;
    task.condition = nullptr;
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

RoutineHandle RoutineScheduler::Start(RoutineHost& host, Routine routine) {
    if (!routine.Valid()) {
        return {};
    }
    detail::RoutineTask& task = NewTask();
    task.root = std::move(routine);
    task.leaf = task.root.RootHandle();
    task.leaf.promise().step = &task;
    task.host = &host;
    host._routineCount++;
    _tasks.push_back(&task);
    const RoutineHandle handle(&task, task.generation, _serial);
    _calls.EnterCall();
    task.running = true;
    task.leaf.resume();
    task.running = false;
    if (!task.attention) {
        task.gate = _clock.Frame() | (task.gate & detail::RoutineStep::OtherWait);
        _calls.LeaveCall();
        return handle;
    }
    // A routine that ended in its first step, with nothing started after it,
    // is given back at once rather than at the sweep (a state machine
    // transition whose states do not wait ends so).
    if (!task.finished && task.leaf == task.root.RootHandle() && task.leaf.done() &&
        _tasks.back() == &task) {
        if (const auto& error = task.leaf.promise().error) [[unlikely]] {
            Log::Error(DescribeError(error));
        }
        host._routineCount--;
        _tasks.pop_back();
        task.finished = true;
        task.root = Routine();  // runs the destructors of its parameters: user code
        _calls.LeaveCall();
        Release(task);
        return handle;
    }
    AfterStep(task);
    _calls.LeaveCall();
    if (task.finished && _tasks.back() == &task) {
        _tasks.pop_back();
        --_finishedCount;
        Release(task);
    }
    return handle;
}

void RoutineScheduler::AfterStep(detail::RoutineTask& task) {
    task.attention = false;
    if (!task.finished && !task.leaf.done()) {
        return;
    }
    // Finished routines hand control back to the routine that awaited them,
    // in this same step.
    task.running = true;
    while (!task.finished && task.leaf.done()) {
        Routine::Handle awaiting = task.leaf.promise().awaiting;
        if (!awaiting) {
            break;
        }
        task.leaf = awaiting;
        awaiting.resume();
    }
    task.running = false;
    task.attention = false;
    if (task.finished || task.leaf.done()) {
        Finish(task);
    }
}

void RoutineScheduler::Finish(detail::RoutineTask& task) {
    if (!task.finished) {
        if (task.root.Valid() && task.root.Done()) {
            const auto& error = task.root.RootHandle().promise().error;
            if (error) {
                Log::Error(DescribeError(error));
            }
        }
        task.finished = true;
        task.host->_routineCount--;
        ++_finishedCount;
    }
    // Also after a step of its own that wrote its frame number.
    task.gate = detail::RoutineStep::Ended;
    task.attention = true;
    if (!Stepping(task) && task.root.Valid()) {
        // Destroying the frames runs the destructors of their locals, which
        // is user code.
        _calls.EnterCall();
        task.root = Routine();
        _calls.LeaveCall();
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (detail::RoutineTask* task = Running(handle)) {
        Finish(*task);
    }
}

void RoutineScheduler::StopAll(const RoutineHost& host) {
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        auto& task = *_tasks[i];
        if (!task.finished && task.host == &host) {
            Finish(task);
        }
    }
}

void RoutineScheduler::RunPhase() {
    const std::int64_t frame = _clock.Frame();
    // Steps run user code: nothing is swept under this walk.
    _calls.EnterWalk();
    const std::size_t count = _tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A step may stop this task or start others; the list only grows
        // during the phase, and finished tasks are swept after it.
        detail::RoutineTask& task = *_tasks[i];
        if (task.gate >= frame && !OtherWaitOver(task, frame)) [[unlikely]] {
            continue;
        }
        _stepping = &task;
        task.leaf.resume();
        if (task.attention) [[unlikely]] {
            _stepping = nullptr;
            AfterStep(task);
        }
    }
    _stepping = nullptr;
    _calls.LeaveWalk();
}

bool RoutineScheduler::OtherWaitOver(detail::RoutineTask& task, std::int64_t frame) {
    if ((task.gate & ~detail::RoutineStep::OtherWait) >= frame) {
        return false;  // began waiting in this frame, or ended
    }
    switch (task.kind) {
        case Wait::Kind::NextFrame:
            return true;
        case Wait::Kind::Seconds:
            return _clock.Elapsed() >= task.until;
        case Wait::Kind::RealtimeSeconds:
            return _clock.Realtime() >= task.until;
        case Wait::Kind::Condition:
            return ConditionHolds(task);
    }
    return true;
}

bool RoutineScheduler::ConditionHolds(detail::RoutineTask& task) {
    const std::function<bool()>* condition = task.condition;
    if (condition == nullptr || !*condition) {
        return true;
    }
    // A condition is user code: an error in it ends the routine. It lives in
    // the waiting frame, so the task counts as running while it is called: a
    // condition that stops its own routine leaves the frame standing until
    // the call returns.
    bool holds = false;
    bool failed = false;
    _stepping = nullptr;
    _calls.EnterCall();
    task.running = true;
    try {
        holds = (*condition)();
    } catch (...) {
        Log::Error(DescribeError(std::current_exception()));
        failed = true;
    }
    task.running = false;
    _calls.LeaveCall();
    if (failed || task.finished) {
        Finish(task);
        return false;
    }
    return holds;
}

void RoutineScheduler::Sweep() {
    if (_finishedCount == 0) {
        return;
    }
    // A task stopped during its own step stays until the step returns.
    _finishedCount = 0;
    std::erase_if(_tasks, [this](detail::RoutineTask* task) {
        if (!task->finished) {
            return false;
        }
        if (Stepping(*task)) {
            ++_finishedCount;
            return false;
        }
        Release(*task);
        return true;
    });
}

void RoutineScheduler::Clear() {
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        _tasks[i]->finished = true;
        _tasks[i]->root = Routine();
    }
    for (detail::RoutineTask* task : _tasks) {
        Release(*task);
    }
    _tasks.clear();
    _finishedCount = 0;
}

}  // namespace Engine

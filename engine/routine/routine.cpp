#include "engine/routine/routine.hpp"

#include <fmt/format.h>

#include "engine/core/component.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime_impl.hpp"

namespace Engine {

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

bool Routine::Awaiter::await_suspend(Handle parent) {
    auto& childPromise = child.promise();
    childPromise.task = parent.promise().task;
    childPromise.frameCounter = parent.promise().frameCounter;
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

void Routine::Awaiter::await_resume() {
    if (child && child.promise().error) {
        std::rethrow_exception(child.promise().error);
    }
}

bool RoutineHandle::IsRunning() const {
    auto task = _task.lock();
    return task && !task->finished;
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

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
    if (!routine.Valid()) {
        return {};
    }
    auto task = std::make_shared<detail::RoutineTask>();
    task->root = std::move(routine);
    task->leaf = task->root.RootHandle();
    task->leaf.promise().task = task.get();
    task->leaf.promise().frameCounter = &_impl.frame;
    task->host = &host;
    task->hostRef = Ref<Component>(&host);
    host._routineCount++;
    _tasks.push_back(task);
    Step(*task);
    return RoutineHandle(task);
}

inline void RoutineScheduler::Step(detail::RoutineTask& task) {
    Runtime::Impl& impl = _impl;
    task.running = true;
    impl.callDepth++;
    task.leaf.resume();
    // Finished routines hand control back to the routine that awaited them,
    // in this same step.
    while (!task.finished && task.leaf.done()) {
        Routine::Handle awaiting = task.leaf.promise().awaiting;
        if (!awaiting) {
            break;
        }
        task.leaf = awaiting;
        awaiting.resume();
    }
    impl.callDepth--;
    task.running = false;
    if (task.finished || task.leaf.done()) {
        Finish(task);
    }
}

void RoutineScheduler::Finish(detail::RoutineTask& task) {
    if (task.root.Valid() && task.root.Done() && !task.finished) {
        const auto& error = task.root.RootHandle().promise().error;
        if (error) {
            Log::Error(DescribeError(error));
        }
    }
    if (!task.finished) {
        task.finished = true;
        if (task.hostRef) {
            task.host->_routineCount--;
        }
    }
    _hasFinished = true;
    if (!task.running) {
        // Destroying the frames runs the destructors of their locals, which
        // is user code.
        _impl.callDepth++;
        task.root = Routine();
        _impl.callDepth--;
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto task = handle.Task().lock(); task && !task->finished) {
        Finish(*task);
    }
}

void RoutineScheduler::StopAll(const Component& host) {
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
    const std::size_t count = _tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A step may stop this task or start others; the list only grows
        // during the phase, and finished tasks are swept after it.
        detail::RoutineTask& task = *_tasks[i];
        if (task.finished) {
            continue;
        }
        const auto& promise = task.leaf.promise();
        if (promise.waitFrame >= frame) {
            continue;  // began waiting in this frame
        }
        switch (promise.wait.kind) {
            case Wait::Kind::NextFrame:
                break;
            case Wait::Kind::Seconds:
                if (elapsed < promise.wait.until) {
                    continue;
                }
                break;
            case Wait::Kind::RealtimeSeconds:
                if (realtime < promise.wait.until) {
                    continue;
                }
                break;
            case Wait::Kind::Condition:
                if (!ConditionHolds(task)) {
                    continue;
                }
                break;
        }
        Step(task);
    }
}

bool RoutineScheduler::ConditionHolds(detail::RoutineTask& task) {
    const auto& condition = task.leaf.promise().wait.condition;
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

void RoutineScheduler::Sweep() {
    if (!_hasFinished) {
        return;
    }
    _hasFinished = false;
    std::erase_if(_tasks, [](const auto& task) { return task->finished && !task->running; });
}

void RoutineScheduler::Clear() {
    for (auto& task : _tasks) {
        task->finished = true;
        task->root = Routine();
    }
    _tasks.clear();
}

}  // namespace Engine

#pragma once
// Engine-internal: the running routines of a runtime.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/routine/routine_host.hpp"

namespace Engine {

class CallDepth;
class Clock;

namespace detail {
// One started routine: what each step touches first, then the rest. The
// records are pooled by the scheduler and reused; a handle tells a reused
// record by its generation.
struct alignas(64) RoutineTask : RoutineStep {
    Routine root;  // owns the outermost frame, and through it the nested ones
    // Valid while the task runs: a host that goes stops its routines first.
    RoutineHost* host = nullptr;
    std::uint32_t generation = 0;
};
}  // namespace detail

// A runtime service: the running routines of that runtime.
class RoutineScheduler {
public:
    // On the current runtime's clock.
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(RoutineHost& host, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const RoutineHost& host);
    // The task behind a handle while it runs on this scheduler, else null.
    detail::RoutineTask* Running(const RoutineHandle& handle) const;
    // Resumes every routine whose wait is over (those started during the
    // phase wait for the next one).
    void RunPhase();
    void Sweep();
    void Clear();
    std::size_t Count() const { return _tasks.size(); }

private:
    // After a step in which the task was stopped or a routine of it ended:
    // hands control back to the routines that awaited the ended ones, then
    // ends the task if it is done.
    [[gnu::noinline]] void AfterStep(detail::RoutineTask& task);
    void Finish(detail::RoutineTask& task);
    // For a task whose gate is not below the frame number: whether its wait
    // for time or a condition is over.
    [[gnu::noinline]] bool OtherWaitOver(detail::RoutineTask& task, std::int64_t frame);
    // Whether a task's wait condition holds; an error in it ends the task.
    bool ConditionHolds(detail::RoutineTask& task);
    // Whether a step of the task is on the stack, so that its frames stay.
    bool Stepping(const detail::RoutineTask& task) const {
        return task.running || &task == _stepping;
    }
    inline detail::RoutineTask& NewTask();
    inline void Release(detail::RoutineTask& task);

    const Clock& _clock;
    CallDepth& _calls;
    std::uint32_t _serial;
    std::vector<detail::RoutineTask*> _tasks;  // in start order
    // Task records in blocks that never move; the free ones for reuse.
    std::vector<std::unique_ptr<detail::RoutineTask[]>> _blocks;
    std::vector<detail::RoutineTask*> _free;
    detail::RoutineTask* _stepping = nullptr;  // the task the phase is resuming
    std::size_t _finishedCount = 0;            // finished tasks still listed, for the sweep
};

}  // namespace Engine

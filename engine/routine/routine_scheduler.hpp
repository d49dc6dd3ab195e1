#pragma once
// Engine-internal: the running routines of a runtime.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/routine/routine.hpp"
#include "engine/runtime/runtime.hpp"

namespace Engine {

class Component;

namespace detail {
struct RoutineTask {
    Routine root;          // owns the outermost frame, and through it the nested ones
    Routine::Handle leaf;  // the innermost routine, the one that waits
    Component* host = nullptr;
    Ref<Component> hostRef;
    bool running = false;
    bool finished = false;
};
}  // namespace detail

class RoutineScheduler {
public:
    explicit RoutineScheduler(Runtime::Impl& impl) : _impl(impl) {}
    ~RoutineScheduler();
    RoutineHandle Start(Component& host, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& host);
    // Resumes every routine whose wait is over (those started during the
    // phase wait for the next one).
    void RunPhase();
    void Sweep();
    void Clear();
    std::size_t Count() const { return _tasks.size(); }

private:
    // Inlined into the routine phase, the hottest caller.
    [[gnu::always_inline]] inline void Step(detail::RoutineTask& task);
    void Finish(detail::RoutineTask& task);
    // Whether a task's wait condition holds; an error in it ends the task.
    bool ConditionHolds(detail::RoutineTask& task);

    Runtime::Impl& _impl;
    std::vector<std::shared_ptr<detail::RoutineTask>> _tasks;
    bool _hasFinished = false;
};

}  // namespace Engine

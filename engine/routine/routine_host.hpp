#pragma once
// What routines run on (a component): the scheduler counts each host's
// running routines, so that a host without any skips the search when it
// stops them.

namespace Engine {

class RoutineHost {
public:
    bool HasRoutines() const { return _routineCount > 0; }

private:
    friend class RoutineScheduler;
    int _routineCount = 0;
};

}  // namespace Engine

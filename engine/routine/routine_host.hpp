#pragma once
// The record a routine's host (a component) keeps for the scheduler: the
// count of its running routines, so that a host without any skips the
// search when it stops them. The scheduler knows a host by this record.

namespace Engine {

class RoutineHost {
public:
    bool HasRoutines() const { return _routineCount > 0; }

private:
    friend class RoutineScheduler;
    int _routineCount = 0;
};

}  // namespace Engine

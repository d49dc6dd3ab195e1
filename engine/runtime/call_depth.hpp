#pragma once
// Counts the engine's calls into user code and its walks over object lists
// that are on the stack. Destroyed objects are freed and lists compacted
// only when both counts are zero: then nothing holds a pointer into them.

namespace Engine {

class CallDepth {
public:
    void EnterCall() { ++_calls; }
    void LeaveCall() { --_calls; }
    void EnterWalk() { ++_walks; }
    void LeaveWalk() { --_walks; }
    bool Idle() const { return _calls == 0 && _walks == 0; }

private:
    int _calls = 0;
    int _walks = 0;
};

}  // namespace Engine

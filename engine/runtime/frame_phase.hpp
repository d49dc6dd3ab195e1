#pragma once
// The frame, in order. Engine subsystems (physics, tweens, presentation,
// rendering, the preferences store) plug into phases as systems; the core
// runs the phases without knowing them.

namespace Engine {

class Runtime;

enum class FramePhase {
    Time,          // advance the clock
    Input,         // sample the pointer
    Physics,       // fixed physics steps and trigger calls
    Start,         // Start of components that have not started
    Update,        // Update of every live component, in creation order
    Routines,      // routines whose waits are over
    Tweens,        // tween updates
    Presentation,  // cameras, animation, particles, UI
    Render,        // draw the frame
    EndOfFrame,    // deferred destroys, scene operations, then systems
    Quit,          // once, when the runtime shuts down, before objects go
};

using SystemFunction = void (*)(Runtime&);

// Registers a system for every runtime. Lower order runs first within a
// phase. Call from a static initializer; the engine is linked whole, so the
// registration is never dropped by the linker.
bool RegisterSystem(FramePhase phase, int order, SystemFunction function, const char* name);

}  // namespace Engine

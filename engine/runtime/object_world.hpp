#pragma once
// The runtime's objects as its frame loop sees them. The layers above the
// runtime (objects, routines, scenes) supply the world, so that the runtime
// runs their work at its fixed points of the frame without knowing them.

#include <memory>

namespace Engine {

class Runtime;

class ObjectWorld {
public:
    virtual ~ObjectWorld() = default;
    // The first scene of the build list, when there is one.
    virtual void LoadFirstScene() = 0;
    // Start of the components that have not started.
    virtual void RunStarts() = 0;
    // Update of every live, started component, in creation order.
    virtual void RunUpdates() = 0;
    // The routines whose waits are over.
    virtual void RunRoutines() = 0;
    // Frees destroyed objects and compacts lists, when nothing walks them.
    virtual void Sweep() = 0;
    // Whether deferred destroys or scene operations are waiting.
    virtual bool HasEndOfFrameWork() const = 0;
    // The deferred destroys, then the scene operations (which may queue more).
    virtual void RunEndOfFrameWork() = 0;
    // At the runtime's end: the queued destroys, then every object, the
    // persistent ones last, with their callbacks.
    virtual void Shutdown() = 0;
};

using ObjectWorldFactory = std::unique_ptr<ObjectWorld> (*)(Runtime& runtime);
// Called once from a static initializer by the layer that makes the world.
bool SetObjectWorldFactory(ObjectWorldFactory factory);

}  // namespace Engine

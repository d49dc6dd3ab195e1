#pragma once
// Put on the object of the real Camera: every frame (presentation phase) it
// moves the camera to the best VirtualCamera. When the best one changes, it
// blends position, rotation and field of view over `blendTime` seconds
// (ease in and out); the first view is taken at once.

#include <atomic>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/presentation/virtual_camera.hpp"

namespace Engine {

class CameraBrain final : public Component {
public:
    CameraBrain();
    ~CameraBrain() override;

    float blendTime = 0.5f;

    // How many brains exist in the process, enabled or not: a search of the
    // scenes for one can be skipped while there are none.
    static int Count() { return s_count.load(std::memory_order_relaxed); }

    // The virtual camera shown (or being blended to), or null.
    VirtualCamera* ActiveVirtualCamera() const { return _active.Get(); }
    bool IsBlending() const { return _blendElapsed < _blendDuration; }

    // Called by the presentation phase.
    void UpdateCamera(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::atomic<int> s_count;

    Ref<VirtualCamera> _active;
    CameraPose _from;
    float _blendElapsed = 0.0f;
    float _blendDuration = 0.0f;
};

}  // namespace Engine

#pragma once
// A virtual camera: a candidate view. The CameraBrain shows the enabled
// virtual camera of highest priority (ties: the one enabled last), blending
// from the previous one. With `follow` set, the virtual camera places itself
// at the target's world position plus `followOffset` (world axes); with
// `lookAt` set, it turns to face that target. Otherwise its own transform
// is the view.

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/quat.hpp"
#include "engine/math/vec.hpp"

namespace Engine {

class Transform;

// A camera pose: where, which way, how wide.
struct CameraPose {
    Vec3 position{};
    Quat rotation{};
    float fieldOfView = 60.0f;
};

class VirtualCamera final : public Component {
public:
    VirtualCamera();

    int priority = 10;
    Ref<Transform> follow;
    Vec3 followOffset{0.0f, 5.0f, -10.0f};
    Ref<Transform> lookAt;
    float fieldOfView = 60.0f;

    // Moves the transform to follow and look at the targets, and returns
    // the resulting pose.
    CameraPose UpdatePose();
    std::uint64_t ActivationOrder() const { return _activation; }

    // The enabled virtual camera that wins: highest priority, then latest
    // enabled. Null when none is enabled.
    static VirtualCamera* Best();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t _activation = 0;
    // The last direction looked along and the rotation it gave: a view
    // whose target keeps its offset (a camera following what it looks at)
    // turns the same way frame after frame. Compared bit for bit, so a
    // reused rotation is exactly the one computed anew.
    Vec3 _lookedAlong{};
    Quat _lookRotation{};
    bool _looked = false;
};

}  // namespace Engine

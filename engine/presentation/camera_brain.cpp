/*
 * Moves a camera to the virtual camera that currently ranks best. Each frame UpdateCamera asks
 * VirtualCamera::Best for the winner, starts a blend or a cut if it differs from the active one,
 * lets the winner update its own pose, and writes the result to the brain's transform and the
 * Camera beside it. Virtual cameras that did not win are not updated, so they catch up with their
 * targets when they take over.
 */
#include "engine/presentation/camera_brain.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/presentation/camera.hpp"
#include "engine/presentation/detail/live_list.hpp"
#include "engine/runtime/service_system.hpp"
#include "engine/runtime/time.hpp"

namespace Engine {

namespace {
std::uint64_t g_activationClock = 0;

// Bit for bit: a zero's sign and a NaN's payload count as a change.
bool SameBits(Vec3 a, Vec3 b) {
    const float left[] = {a.x, a.y, a.z};
    const float right[] = {b.x, b.y, b.z};
    return std::memcmp(left, right, sizeof left) == 0;
}
}  // namespace

VirtualCamera::VirtualCamera() {
    _wantsUpdate = false;
}

// Following comes before looking, as the direction must be taken from the new position. With both
// targets set, the camera is placed first and then turned.
CameraPose VirtualCamera::UpdatePose() {
    Transform& t = GetTransform();
    if (Transform* target = follow.Get()) {
        t.SetPosition(target->Position() + followOffset);
    }
    if (Transform* target = lookAt.Get()) {
        const Vec3 dir = target->Position() - t.Position();
        // A target within about 0.00001 units gives no usable direction, so the rotation is left
        // as it was.
        if (dir.SqrLength() > 1e-10f) {
            // The rotation is recomputed only when the direction changes, but it is written each
            // time, which overrides a turn made by other code.
            if (!_looked || !SameBits(dir, _lookedAlong)) {
                _lookRotation = Quat::LookRotation(dir);
                _lookedAlong = dir;
                _looked = true;
            }
            t.SetRotation(_lookRotation);
        }
    }
    return {t.Position(), t.Rotation(), fieldOfView};
}

// The highest priority wins, and a tie goes to the one enabled last. If A and B share a priority
// and were enabled as 1 and 2, B wins; enabling A again gives it 3 and the view returns to A. Null
// when none is enabled.
VirtualCamera* VirtualCamera::Best() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : detail::LiveList<VirtualCamera>::Get().items) {
        if (best == nullptr || v->priority > best->priority ||
            (v->priority == best->priority && v->_activation > best->_activation)) {
            best = v;
        }
    }
    return best;
}

void VirtualCamera::OnEnable() {
    _activation = ++g_activationClock;
    detail::LiveList<VirtualCamera>::Add(*this);
}

void VirtualCamera::OnDisable() {
    detail::LiveList<VirtualCamera>::Remove(*this);
}

// Counts constructed brains, enabled or not. Relaxed order is enough for the count itself, but it
// does not make other data visible between threads.
std::atomic<int> CameraBrain::s_count{0};

CameraBrain::CameraBrain() {
    _wantsUpdate = false;
    s_count.fetch_add(1, std::memory_order_relaxed);
}

CameraBrain::~CameraBrain() {
    s_count.fetch_sub(1, std::memory_order_relaxed);
}

void CameraBrain::UpdateCamera(float deltaTime) {
    VirtualCamera* best = VirtualCamera::Best();
    Transform& t = GetTransform();
    Camera* camera = GetComponent<Camera>();
    if (best == nullptr) {
        _active.Reset();
        return;
    }
    if (best != _active.Get()) {
        // Blend from wherever the camera is now (mid-blend included); the
        // first view, or a zero blend time, cuts.
        const bool cut = !_active.WasSet() || blendTime <= 0.0f;
        // Without a Camera the 60 is only a filler: the field of view is blended but not written
        // anywhere.
        _from = {t.Position(), t.Rotation(), camera != nullptr ? camera->fieldOfView : 60.0f};
        _active = best;
        _blendElapsed = 0.0f;
        _blendDuration = cut ? 0.0f : blendTime;
    }
    const CameraPose target = best->UpdatePose();
    CameraPose pose = target;
    if (IsBlending()) {
        _blendElapsed = std::min(_blendElapsed + deltaTime, _blendDuration);
        const float k = Mathf::SmoothStep(_blendElapsed / _blendDuration);
        // The start stays fixed while the target is read anew each frame, so the blend ends on a
        // moving target without a jump. Half a second into a two-second blend, the ratio given to
        // SmoothStep is 0.25.
        pose.position = Lerp(_from.position, target.position, k);
        pose.rotation = Slerp(_from.rotation, target.rotation, k);
        pose.fieldOfView = Mathf::Lerp(_from.fieldOfView, target.fieldOfView, k);
    }
    t.SetPositionAndRotation(pose.position, pose.rotation);
    if (camera != nullptr) {
        camera->fieldOfView = pose.fieldOfView;
    }
}

void CameraBrain::OnEnable() {
    detail::LiveList<CameraBrain>::Add(*this);
}
void CameraBrain::OnDisable() {
    detail::LiveList<CameraBrain>::Remove(*this);
}

namespace {
void CameraPhase(detail::LiveList<CameraBrain>& live) {
    for (CameraBrain* brain : live.Snapshot()) {
        brain->UpdateCamera(Time::Delta());
    }
}
const bool cameraBrainRegistered =
    RegisterServiceSystem<&CameraPhase>(FramePhase::Presentation, 20, "cameras");
}  // namespace

}  // namespace Engine

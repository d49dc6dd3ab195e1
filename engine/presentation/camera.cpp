/*
 * Builds the view matrix from the transform's position and rotation, and the projection from the
 * lens fields and an aspect ratio. Enabled cameras sit in a shared live list, which Main() and
 * All() query.
 */
#include "engine/presentation/camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/presentation/detail/live_list.hpp"
#include "engine/presentation/screen.hpp"

namespace Engine {

Camera::Camera() {
    _wantsUpdate = false;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    return Mat4::View(t.Position(), t.Rotation());
}

Mat4 Camera::ProjectionMatrix() const {
    return ProjectionMatrix(Screen::Aspect());
}

float Camera::FieldOfViewFor(float aspect) const {
    if (fitAspect <= 0.0f || aspect <= 0.0f || aspect >= fitAspect) {
        return fieldOfView;
    }
    // Scales the half-width tangent, not the angle. With a field of 60, fitAspect 1 and aspect
    // 0.5, tan(30) = 0.577 becomes 1.155, which gives about 98 degrees. The cap at 170 stays clear
    // of 180, where the projection breaks down.
    const float halfTan = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f) * fitAspect / aspect;
    return std::min(2.0f * std::atan(halfTan) * Mathf::Rad2Deg, 170.0f);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    return Mat4::Perspective(FieldOfViewFor(aspect), aspect, nearClip, farClip);
}

Camera* Camera::Main() {
    const auto& items = detail::LiveList<Camera>::Get().items;
    for (Camera* c : items) {
        if (c->Owner().CompareTag("MainCamera")) {
            return c;
        }
    }
    return items.empty() ? nullptr : items.front();
}

std::vector<Camera*> Camera::All() {
    // Sorts a copy, because Main() relies on the live list's enable order. Cameras of equal depth
    // keep that order.
    std::vector<Camera*> all = detail::LiveList<Camera>::Get().items;
    std::stable_sort(all.begin(), all.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return all;
}

void Camera::OnEnable() {
    detail::LiveList<Camera>::Add(*this);
}
void Camera::OnDisable() {
    detail::LiveList<Camera>::Remove(*this);
}

}  // namespace Engine

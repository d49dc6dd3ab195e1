#include "engine/presentation/camera.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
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

Mat4 Camera::ProjectionMatrix(float aspect) const {
    return Mat4::Perspective(fieldOfView, aspect, nearClip, farClip);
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

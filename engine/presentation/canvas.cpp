#include "engine/presentation/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.hpp"
#include "engine/presentation/detail/live_list.hpp"
#include "engine/presentation/screen.hpp"

namespace Engine {

Canvas::Canvas() {
    _wantsUpdate = false;
}

float Canvas::ScaleFactor() const {
    const Vec2 screen = Screen::Size();
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    // Blend in log space, so that half-way between width and height scaling
    // treats shrinking and growing alike.
    if (scaleMode == CanvasScaleMode::Expand) {
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    }
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Mathf::Lerp(w, h, Mathf::Clamp01(matchWidthOrHeight)));
}

UiRect Canvas::ScreenRect() const {
    const Vec2 screen = Screen::Size();
    return {0.0f, 0.0f, screen.x, screen.y};
}

void Canvas::AllInto(std::vector<Canvas*>& out) {
    const std::vector<Canvas*>& live = detail::LiveList<Canvas>::Get().items;
    out.assign(live.begin(), live.end());
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
}

void Canvas::OnEnable() {
    detail::LiveList<Canvas>::Add(*this);
}
void Canvas::OnDisable() {
    detail::LiveList<Canvas>::Remove(*this);
}

}  // namespace Engine

#include "engine/presentation/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.hpp"
#include "engine/presentation/detail/live_list.hpp"
#include "engine/presentation/screen.hpp"
#include "engine/presentation/ui_draw_list.hpp"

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
        // On a 1080 x 2400 screen, a 540 x 960 reference gives ratios 2 and 2.5, so the scale is
        // 2.
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    }
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    // If the ratios are 2 and 0.5, the logs are 1 and -1; half-way gives 0 and a scale of 1, where
    // a plain average would give 1.25.
    return std::exp2(Mathf::Lerp(w, h, Mathf::Clamp01(matchWidthOrHeight)));
}

UiRect Canvas::ScreenRect() const {
    const Vec2 screen = Screen::Size();
    return {0.0f, 0.0f, screen.x, screen.y};
}

void Canvas::AllInto(std::vector<Canvas*>& out) {
    const std::vector<Canvas*>& live = detail::LiveList<Canvas>::Get().items;
    out.assign(live.begin(), live.end());
    // An insertion sort: stable like std::stable_sort, without the buffer
    // that one allocates at each call, and quick for the few canvases.
    for (std::size_t i = 1; i < out.size(); ++i) {
        Canvas* const canvas = out[i];
        std::size_t j = i;
        for (; j > 0 && canvas->sortOrder < out[j - 1]->sortOrder; --j) {
            out[j] = out[j - 1];
        }
        out[j] = canvas;
    }
}

void Canvas::OnEnable() {
    detail::LiveList<Canvas>::Add(*this);
    UiDrawList::MakeRoom();
}
void Canvas::OnDisable() {
    detail::LiveList<Canvas>::Remove(*this);
}

}  // namespace Engine

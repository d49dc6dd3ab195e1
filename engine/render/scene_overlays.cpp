#include "engine/render/scene_overlays.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/mathf.hpp"
#include "engine/presentation/particle_system.hpp"
#include "engine/presentation/ui_draw_list.hpp"
#include "engine/render/font_atlas.hpp"
#include "engine/render/frame_scene.hpp"

namespace Engine::Render {
namespace {

ScreenRect ToScreenRect(const UiRect& r) {
    return {r.x, r.y, r.width, r.height};
}

// The nine alignments are laid out row by row: top, middle, bottom.
TextLayoutOptions LayoutFor(const UiDrawItem& item) {
    const int index = std::clamp(static_cast<int>(item.alignment), 0, 8);
    TextLayoutOptions layout;
    layout.size = item.fontSize;
    layout.align = static_cast<TextAlign>(index % 3);
    layout.verticalAlign = static_cast<TextVerticalAlign>(index / 3);
    return layout;
}

void AddParticles(FrameScene& frame) {
    const Vec3 right = frame.view.rotation * Vec3::Right();
    const Vec3 up = frame.view.rotation * Vec3::Up();
    for (const ParticleSystem* system : ParticleSystem::All()) {
        // Live particles are drawn while paused and after Stop, until they
        // finish; a disabled system's list is gone from All().
        if (!system->IsActiveAndEnabled()) {
            continue;
        }
        const bool confetti = system->shape == ParticleShape::Confetti;
        for (const Particle& p : system->Particles()) {
            if (p.color.a <= 0.004f || p.size <= 0.0f) {
                continue;
            }
            const float half = p.size * 0.5f;
            if (!confetti) {
                frame.particles.Add(p.position, right * half, up * half, p.color);
                continue;
            }
            // A paper strip turned in the view plane; its short side
            // narrows and widens as the strip tumbles.
            const float angle = p.rotation * Mathf::Deg2Rad;
            const float c = std::cos(angle), s = std::sin(angle);
            const float flutter = 0.25f + 0.75f * std::fabs(std::cos(angle * 1.7f));
            const Vec3 u = (right * c + up * s) * half;
            const Vec3 v = (up * c - right * s) * (half * 0.55f * flutter);
            frame.particles.Add(p.position, u, v, p.color, true);
        }
    }
}

void AddCanvases(FrameScene& frame, const FontAtlas* font) {
    // Kept between frames so that collecting does not allocate.
    static thread_local std::vector<UiDrawItem> items;
    UiDrawList::Collect(items);
    for (const UiDrawItem& item : items) {
        if (item.kind == UiDrawItem::Kind::Image) {
            frame.ui.AddRect(ToScreenRect(item.rect), item.color, item.cornerRadius);
            continue;
        }
        if (font == nullptr || !font->Loaded()) {
            continue;
        }
        TextStyle style;
        style.color = item.color;
        style.outlineWidth = item.outlineWidth;
        style.outlineColor = item.outlineColor;
        style.shadowOffset = item.shadowOffset;
        style.shadowColor = item.shadowColor;
        const ScreenRect box = ToScreenRect(item.rect);
        TextLayoutOptions layout = LayoutFor(item);
        // Texts shrink to fit their box on every screen.
        layout.size = font->FitSize(item.text, {box.width, box.height}, layout.size);
        frame.ui.AddText(*font, item.text, box, layout, style);
    }
    items.clear();  // the texts point into labels that may change
}

}  // namespace

void AddSceneOverlays(FrameScene& frame, const FontAtlas* font) {
    AddParticles(frame);
    AddCanvases(frame, font);
}

}  // namespace Engine::Render

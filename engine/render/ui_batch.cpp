#include "engine/render/ui_batch.hpp"

#include <algorithm>

namespace Engine::Render {

void UiBatch::Clear() {
    _vertices.clear();
    _indices.clear();
    _opaque = {};
}

bool UiBatch::CoversFrame(float width, float height) const {
    // The outermost pixel centres lie half a pixel inside the frame.
    return _opaque.width > 0.0f && _opaque.x <= 0.5f && _opaque.y <= 0.5f &&
           _opaque.x + _opaque.width >= width - 0.5f && _opaque.y + _opaque.height >= height - 0.5f;
}

void UiBatch::AddQuad(const ScreenRect& rect, float u0, float v0, float u1, float v1, Color4 color,
                      const float (&shape)[4]) {
    const auto base = static_cast<std::uint32_t>(_vertices.size());
    const float xs[2] = {rect.x, rect.x + rect.width};
    const float ys[2] = {rect.y, rect.y + rect.height};
    const float us[2] = {u0, u1};
    const float vs[2] = {v0, v1};
    for (int corner = 0; corner < 4; ++corner) {
        // Corners run (x0, y0), (x1, y0), (x1, y1), (x0, y1), the order the indices below rely on.
        const int ix = (corner == 1 || corner == 2) ? 1 : 0;
        const int iy = corner >= 2 ? 1 : 0;
        _vertices.push_back({xs[ix],
                             ys[iy],
                             us[ix],
                             vs[iy],
                             color.r,
                             color.g,
                             color.b,
                             color.a,
                             {shape[0], shape[1], shape[2], shape[3]}});
    }
    // Two triangles share a diagonal; the second quad, with base 4, adds 4, 5, 6 and 4, 6, 7.
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiBatch::AddRect(const ScreenRect& rect, Color4 color, float cornerRadius) {
    if (rect.width <= 0 || rect.height <= 0 || color.a <= 0.0f) {
        return;
    }
    const float hw = rect.width * 0.5f;
    const float hh = rect.height * 0.5f;
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(hw, hh));
    // One pixel of margin keeps the anti-aliased edge inside the quad.
    const ScreenRect grown{rect.x - 1, rect.y - 1, rect.width + 2, rect.height + 2};
    const float shape[4] = {0.0f, radius, hw, hh};
    AddQuad(grown, -hw - 1, -hh - 1, hw + 1, hh + 1, color, shape);
    // The UI shader's alpha is 1 wherever the rectangle's distance field
    // is half a pixel or more inside: all of the rectangle drawn in from
    // its edges by that and its corners' radius.
    const float inset = radius + 0.5f;
    if (color.a >= 1.0f && hw > inset && hh > inset &&
        (rect.width - 2 * inset) * (rect.height - 2 * inset) > _opaque.width * _opaque.height) {
        _opaque = {rect.x + inset, rect.y + inset, rect.width - 2 * inset, rect.height - 2 * inset};
    }
}

void UiBatch::AddText(const FontAtlas& font, std::string_view text, const ScreenRect& box,
                      const TextLayoutOptions& layout, const TextStyle& style) {
    if (!font.Loaded() || style.color.a <= 0.0f || text.empty()) {
        return;
    }
    const auto glyphs = font.Layout(text, box, layout);
    const float k = layout.size / font.BakedSize();
    // Distance-field units (0..1) per screen pixel at this size.
    const float perPixel = font.DistancePerPixel() / 255.0f / k;
    // Small text makes perPixel large; from about 0.36 on, the cap holds softness at 0.25.
    const float softness = std::min(0.7f * perPixel, 0.25f);
    const float maxSpread = 0.45f;  // the field holds about this much beyond the edge
    auto pass = [&](float dx, float dy, Color4 color, float spreadPixels) {
        const float shape[4] = {1.0f, softness, std::min(spreadPixels * perPixel, maxSpread), 0};
        for (const auto& g : glyphs) {
            ScreenRect r = g.rect;
            r.x += dx;
            r.y += dy;
            AddQuad(r, g.u0, g.v0, g.u1, g.v1, color, shape);
        }
    };
    // Shadow, outline and fill go in this order because later quads are drawn over earlier ones.
    if (style.shadowOffset > 0.0f && style.shadowColor.a > 0.0f) {
        Color4 shadow = style.shadowColor;
        // Fading the text fades its shadow too: 0.45 at half alpha becomes 0.225.
        shadow.a *= style.color.a;
        pass(style.shadowOffset * 0.5f, style.shadowOffset, shadow, style.outlineWidth + 1.0f);
    }
    if (style.outlineWidth > 0.0f && style.outlineColor.a > 0.0f) {
        Color4 outline = style.outlineColor;
        outline.a *= style.color.a;
        pass(0, 0, outline, style.outlineWidth);
    }
    pass(0, 0, style.color, 0.0f);
}

}  // namespace Engine::Render

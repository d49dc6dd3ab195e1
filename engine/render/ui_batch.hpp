#pragma once
// The 2D geometry of one frame's UI, in screen pixels: rounded rectangles and
// distance-field text, in drawing order. Built on the CPU, drawn in one call.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/render/font_atlas.hpp"
#include "engine/render/screen_rect.hpp"

namespace Engine::Render {

struct UiVertex {
    float x, y;  // screen pixels
    float u, v;  // atlas coordinates, or the position from a rectangle's centre
    float r, g, b, a;
    float shape[4];  // see the UI fragment shader
};

struct TextStyle {
    Color4 color = Color4::White();
    // An outline of this width in pixels (0: none), for text over busy scenes.
    float outlineWidth = 0.0f;
    Color4 outlineColor{0.1f, 0.12f, 0.25f, 1.0f};
    // A soft drop shadow, offset in pixels (0: none).
    float shadowOffset = 0.0f;
    Color4 shadowColor{0.05f, 0.08f, 0.2f, 0.45f};
};

class UiBatch {
public:
    void Clear();
    void AddRect(const ScreenRect& rect, Color4 color, float cornerRadius = 0.0f);
    void AddText(const FontAtlas& font, std::string_view text, const ScreenRect& box,
                 const TextLayoutOptions& layout, const TextStyle& style);

    const std::vector<UiVertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    bool Empty() const { return _indices.empty(); }
    // Whether one fully opaque rectangle of the batch gives every pixel of
    // a `width` x `height` frame an alpha of exactly 1, so that nothing
    // drawn before the UI shows (the frame's sky need not be drawn).
    bool CoversFrame(float width, float height) const;

private:
    void AddQuad(const ScreenRect& rect, float u0, float v0, float u1, float v1, Color4 color,
                 const float (&shape)[4]);

    std::vector<UiVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    // The largest area where an opaque rectangle's alpha is 1 at every
    // pixel centre (empty: none yet).
    ScreenRect _opaque;
};

}  // namespace Engine::Render

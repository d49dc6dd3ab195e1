#pragma once
// A TrueType font baked with stb_truetype into one atlas of signed distance
// fields, so that one bake draws crisp text at every size (and outlines for
// free). Layout turns UTF-8 text into glyph quads inside a box, with line
// breaks, word wrapping and alignment.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/render/screen_rect.hpp"

namespace Engine::Render {

enum class TextAlign : int { Left = 0, Center = 1, Right = 2 };
enum class TextVerticalAlign : int { Top = 0, Middle = 1, Bottom = 2 };

struct GlyphQuad {
    ScreenRect rect;       // on the screen
    float u0, v0, u1, v1;  // in the atlas
};

struct TextLayoutOptions {
    float size = 32.0f;  // em size in pixels
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    bool wrap = true;  // break lines at spaces to fit the box width
};

class FontAtlas {
public:
    // Bakes the font file's glyphs (Latin-1 and common symbols). False, with
    // an error in the log naming the file, when it cannot be read or parsed.
    // A bake is kept in the cache folder (engine/runtime/cache_folder.hpp)
    // under a name made from the font's bytes, and later loads of the same
    // font read it from there (a bake takes a fifth of a second, reading it
    // a millisecond); an unusable cache file is baked again and replaced.
    bool Load(const std::string& path);

    bool Loaded() const { return !_glyphs.empty(); }

    // The first font file found among the engine's usual places:
    // assets/fonts/ under `assetsRoot`, then the system's DejaVu Sans.
    static std::string FindDefaultFont(const std::string& assetsRoot = {});

    int AtlasWidth() const { return _width; }
    int AtlasHeight() const { return _height; }
    // One byte per texel: the distance to the glyph's edge, 128 on the edge.
    const std::vector<std::uint8_t>& AtlasPixels() const { return _pixels; }
    // Atlas distance units (of 1/255) per pixel at the baked size.
    float DistancePerPixel() const;
    float BakedSize() const { return _bakeSize; }

    float LineHeight(float size) const;
    // Width of the widest line and height of all lines, without wrapping.
    Vec2 Measure(std::string_view text, float size) const;
    std::vector<GlyphQuad> Layout(std::string_view text, const ScreenRect& box,
                                  const TextLayoutOptions& options) const;
    // The size at which the text fits a box: `size` when its lines fit,
    // smaller when they are wider than the box or taller than it by more
    // than a tenth (the room that accents and descenders may take).
    float FitSize(std::string_view text, Vec2 box, float size) const;

private:
    struct Glyph {
        float advance = 0;               // at the baked size
        float offsetX = 0, offsetY = 0;  // of the bitmap's top-left from the pen
        int x = 0, y = 0, w = 0, h = 0;  // in the atlas
    };
    const Glyph* Find(char32_t codepoint) const;
    bool Bake(const std::vector<std::uint8_t>& file);
    bool ReadCache(const std::string& cachePath, std::uint64_t fontHash);
    void WriteCache(const std::string& cachePath, std::uint64_t fontHash) const;
    float Kerning(char32_t a, char32_t b) const;

    std::vector<std::uint8_t> _pixels;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::unordered_map<std::uint64_t, float> _kerning;
    int _width = 0;
    int _height = 0;
    float _bakeSize = 48.0f;
    float _ascent = 0, _descent = 0, _lineGap = 0;  // at the baked size
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace Engine::Render

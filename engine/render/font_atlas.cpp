#include "engine/render/font_atlas.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/runtime/log.hpp"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace Engine::Render {
namespace {

// Texels of distance field around each glyph, and the field's slope.
constexpr int Padding = 8;
constexpr unsigned char OnEdge = 128;
constexpr float PixelDistanceScale = 128.0f / Padding;
constexpr int AtlasWidthTexels = 1024;

std::vector<char32_t> BakedCodepoints() {
    std::vector<char32_t> cps;
    for (char32_t c = 32; c < 127; ++c) {
        cps.push_back(c);
    }
    for (char32_t c = 160; c < 256; ++c) {
        cps.push_back(c);
    }
    for (char32_t c : {U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022',
                       U'\u2026', U'\u20AC', U'\u2605', U'\u2606', U'\u2665', U'\u2713', U'\u2714',
                       U'\u2190', U'\u2192', U'\uFFFD'}) {
        cps.push_back(c);
    }
    return cps;
}

std::uint64_t PairKey(char32_t a, char32_t b) {
    return (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint64_t>(b);
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            cp = b0 & 0x07;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        bool ok = i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
            } else {
                cp = (cp << 6) | (b & 0x3F);
            }
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

std::string FontAtlas::FindDefaultFont(const std::string& assetsRoot) {
    std::vector<std::string> candidates;
    if (!assetsRoot.empty()) {
        candidates.push_back(assetsRoot + "/fonts/DejaVuSans-Bold.ttf");
        candidates.push_back(assetsRoot + "/fonts/DejaVuSans.ttf");
    }
    candidates.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    candidates.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    for (const auto& c : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(c, ec)) {
            return c;
        }
    }
    return {};
}

bool FontAtlas::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(fmt::format("Cannot read the font file \"{0}\".", path));
        return false;
    }
    std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (file.empty() ||
        stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0)) == 0) {
        Log::Error(fmt::format("The font file \"{0}\" is not a TrueType font.", path));
        return false;
    }
    _fontFile = std::move(file);
    // stbtt keeps pointers into the file's bytes: re-init on the kept copy.
    stbtt_InitFont(&info, _fontFile.data(), stbtt_GetFontOffsetForIndex(_fontFile.data(), 0));

    const float scale = stbtt_ScaleForMappingEmToPixels(&info, _bakeSize);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    _ascent = ascent * scale;
    _descent = descent * scale;
    _lineGap = lineGap * scale;

    struct Bitmap {
        char32_t cp;
        unsigned char* data;
        int w, h, xoff, yoff;
    };
    std::vector<Bitmap> bitmaps;
    const auto codepoints = BakedCodepoints();
    for (char32_t cp : codepoints) {
        if (cp != U' ' && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) {
            continue;
        }
        Bitmap b{cp, nullptr, 0, 0, 0, 0};
        b.data = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(cp), Padding, OnEdge,
                                       PixelDistanceScale, &b.w, &b.h, &b.xoff, &b.yoff);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
        Glyph g;
        g.advance = advance * scale;
        g.offsetX = static_cast<float>(b.xoff);
        g.offsetY = static_cast<float>(b.yoff);
        g.w = b.w;
        g.h = b.h;
        _glyphs[cp] = g;
        bitmaps.push_back(b);
    }

    // Shelf packing, tallest first.
    std::vector<std::size_t> order(bitmaps.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return bitmaps[a].h > bitmaps[b].h; });
    int penX = 1, penY = 1, shelf = 0;
    for (std::size_t i : order) {
        Bitmap& b = bitmaps[i];
        if (penX + b.w + 1 > AtlasWidthTexels) {
            penX = 1;
            penY += shelf + 1;
            shelf = 0;
        }
        Glyph& g = _glyphs[b.cp];
        g.x = penX;
        g.y = penY;
        penX += b.w + 1;
        shelf = std::max(shelf, b.h);
    }
    _width = AtlasWidthTexels;
    _height = 64;
    while (_height < penY + shelf + 1) {
        _height *= 2;
    }
    _pixels.assign(static_cast<std::size_t>(_width) * _height, 0);
    for (Bitmap& b : bitmaps) {
        const Glyph& g = _glyphs[b.cp];
        for (int row = 0; row < b.h && b.data != nullptr; ++row) {
            std::copy_n(b.data + row * b.w, b.w,
                        _pixels.begin() + static_cast<std::ptrdiff_t>((g.y + row) * _width + g.x));
        }
        if (b.data != nullptr) {
            stbtt_FreeSDF(b.data, nullptr);
        }
    }

    // Kerning of the printable ASCII pairs, the ones that show in practice.
    _kerning.clear();
    for (char32_t a = 32; a < 127; ++a) {
        for (char32_t b = 32; b < 127; ++b) {
            const int k =
                stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b));
            if (k != 0) {
                _kerning[PairKey(a, b)] = k * scale;
            }
        }
    }
    return true;
}

float FontAtlas::DistancePerPixel() const {
    return PixelDistanceScale;
}

const FontAtlas::Glyph* FontAtlas::Find(char32_t codepoint) const {
    auto it = _glyphs.find(codepoint);
    if (it == _glyphs.end()) {
        it = _glyphs.find(U'\uFFFD');
        if (it == _glyphs.end()) {
            it = _glyphs.find(U'?');
        }
    }
    return it == _glyphs.end() ? nullptr : &it->second;
}

float FontAtlas::Kerning(char32_t a, char32_t b) const {
    auto it = _kerning.find(PairKey(a, b));
    return it == _kerning.end() ? 0.0f : it->second;
}

float FontAtlas::LineHeight(float size) const {
    return (_ascent - _descent + _lineGap) * size / _bakeSize;
}

namespace {

// Width of a run of codepoints at the baked size.
template <class FindFn, class KernFn>
float RunWidth(const std::u32string& text, std::size_t from, std::size_t to, FindFn find,
               KernFn kern) {
    float w = 0;
    for (std::size_t i = from; i < to; ++i) {
        if (const auto* g = find(text[i])) {
            w += g->advance;
        }
        if (i + 1 < to) {
            w += kern(text[i], text[i + 1]);
        }
    }
    return w;
}

}  // namespace

Vec2 FontAtlas::Measure(std::string_view text, float size) const {
    if (!Loaded()) {
        return {};
    }
    const std::u32string cps = DecodeUtf8(text);
    const float k = size / _bakeSize;
    auto find = [this](char32_t c) { return Find(c); };
    auto kern = [this](char32_t a, char32_t b) { return Kerning(a, b); };
    float widest = 0;
    int lines = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == U'\n') {
            widest = std::max(widest, RunWidth(cps, start, i, find, kern) * k);
            if (i < cps.size()) {
                ++lines;
            }
            start = i + 1;
        }
    }
    return {widest, (lines - 1) * LineHeight(size) + (_ascent - _descent) * k};
}

std::vector<GlyphQuad> FontAtlas::Layout(std::string_view text, const ScreenRect& box,
                                         const TextLayoutOptions& options) const {
    std::vector<GlyphQuad> quads;
    if (!Loaded() || options.size <= 0.0f) {
        return quads;
    }
    const std::u32string cps = DecodeUtf8(text);
    const float k = options.size / _bakeSize;
    auto find = [this](char32_t c) { return Find(c); };
    auto kern = [this](char32_t a, char32_t b) { return Kerning(a, b); };

    // Break into lines: [from, to) ranges of codepoints.
    struct Line {
        std::size_t from, to;
        float width;
    };
    std::vector<Line> lines;
    const float maxWidth = options.wrap && box.width > 0 ? box.width / k : 1e30f;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i] != U'\n') {
            continue;
        }
        // One paragraph [lineStart, i): wrap greedily at spaces.
        std::size_t from = lineStart;
        while (true) {
            std::size_t to = i;
            if (RunWidth(cps, from, to, find, kern) > maxWidth) {
                std::size_t lastBreak = from;
                for (std::size_t j = from; j < i; ++j) {
                    if (IsSpace(cps[j]) && j > from &&
                        RunWidth(cps, from, j, find, kern) <= maxWidth) {
                        lastBreak = j;
                    }
                }
                if (lastBreak > from) {
                    to = lastBreak;
                }
            }
            lines.push_back({from, to, RunWidth(cps, from, to, find, kern) * k});
            if (to >= i) {
                break;
            }
            from = to;
            while (from < i && IsSpace(cps[from])) {
                ++from;
            }
            if (from >= i) {
                break;
            }
        }
        lineStart = i + 1;
    }

    const float lineHeight = LineHeight(options.size);
    const float blockHeight =
        (static_cast<float>(lines.size()) - 1) * lineHeight + (_ascent - _descent) * k;
    float top = box.y;
    if (options.verticalAlign == TextVerticalAlign::Middle) {
        top = box.y + (box.height - blockHeight) * 0.5f;
    } else if (options.verticalAlign == TextVerticalAlign::Bottom) {
        top = box.y + box.height - blockHeight;
    }
    float baseline = top + _ascent * k;
    for (const Line& line : lines) {
        float pen = box.x;
        if (options.align == TextAlign::Center) {
            pen = box.x + (box.width - line.width) * 0.5f;
        } else if (options.align == TextAlign::Right) {
            pen = box.x + box.width - line.width;
        }
        for (std::size_t i = line.from; i < line.to; ++i) {
            const Glyph* g = Find(cps[i]);
            if (g == nullptr) {
                continue;
            }
            if (g->w > 0 && g->h > 0 && !IsSpace(cps[i])) {
                GlyphQuad q;
                q.rect = {pen + g->offsetX * k, baseline + g->offsetY * k, g->w * k, g->h * k};
                q.u0 = static_cast<float>(g->x) / _width;
                q.v0 = static_cast<float>(g->y) / _height;
                q.u1 = static_cast<float>(g->x + g->w) / _width;
                q.v1 = static_cast<float>(g->y + g->h) / _height;
                quads.push_back(q);
            }
            pen += g->advance * k;
            if (i + 1 < line.to) {
                pen += Kerning(cps[i], cps[i + 1]) * k;
            }
        }
        baseline += lineHeight;
    }
    return quads;
}

}  // namespace Engine::Render

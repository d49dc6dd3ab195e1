/*
 * Turns a TrueType font into a single texture of glyph distance fields and lays text out as quads
 * over it. Load takes the atlas from a cache file keyed by the font's hash and bake size, or else
 * bakes it with stb_truetype and writes that file. Both routes fill the same glyph, kerning, pixel
 * and metric fields, all held at the bake size. Measure, FitSize and Layout decode the text from
 * UTF-8 and scale those numbers by size / _bakeSize, so one bake serves every text size. A
 * successful Load has to come first.
 */
#include "engine/render/font_atlas.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>

#include "engine/runtime/byte_reader.hpp"
#include "engine/runtime/cache_file.hpp"
#include "engine/runtime/cache_folder.hpp"
#include "engine/runtime/fnv_hash.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/whole_file.hpp"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace Engine::Render {
namespace {

// Texels of distance field around each glyph, and the field's slope.
constexpr int Padding = 8;
// The field's value on the outline itself; higher is inside the glyph, lower is outside.
constexpr unsigned char OnEdge = 128;
// 128 / 8 = 16 levels a texel: the field falls from 128 on the outline to 0 just where the padding
// ends, 8 texels out.
constexpr float PixelDistanceScale = 128.0f / Padding;
constexpr int AtlasWidthTexels = 1024;

// Printable ASCII, the upper part of Latin-1 (127 to 159 are control codes) and some punctuation
// and symbols. U+FFFD is among them because Find tries it first as a substitute.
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

// The order of the pair counts: the first character fills the upper 32 bits, so "AV" and "VA" have
// separate entries.
std::uint64_t PairKey(char32_t a, char32_t b) {
    return (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint64_t>(b);
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

}  // namespace

// Malformed input does not fail: a byte that starts no complete sequence gives U+FFFD. Each step
// consumes at least one byte and adds one codepoint, so the reserved size is enough.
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
        // The last byte of the sequence must lie within the text before any is read. For C3 A9,
        // `extra` is 1 and `cp` starts at 3; the loop makes it (3 << 6) | 0x29 = 0xE9.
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
            // Moves on by a single byte, whatever length the lead byte announced, so that a good
            // character after a broken sequence survives: E2 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

// Fonts under the assets root come before the system's, and bold before regular in each place.
// Empty when no candidate exists.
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
        // The overload with an error code reports a path it cannot examine as not a file, where
        // the other would throw.
        if (std::filesystem::is_regular_file(c, ec)) {
            return c;
        }
    }
    return {};
}

namespace {

// The cache file: a header, the glyphs, the kerning pairs and the pixels, in
// this machine's byte order. The format number changes with the file's
// layout and with anything that changes a bake.
constexpr char CacheMagic[8] = {'C', 'L', 'A', 'W', 'S', 'D', 'F', '\0'};
// ReadCache does not compare the padding, the edge value or the list of codepoints, so after a
// change to one of them old files are still accepted until this number changes.
constexpr std::uint32_t CacheFormat = 2;

// The counts and the image size tell ReadCache how much to read for the three blocks that follow.
struct CacheHeader {
    char magic[8];
    std::uint32_t format;
    std::uint32_t glyphCount;
    std::uint64_t fontHash;
    std::uint32_t kerningCount;
    std::int32_t width, height;
    float bakeSize, ascent, descent, lineGap;
};
struct CachedGlyph {
    std::uint32_t codepoint;
    float advance, offsetX, offsetY;
    std::int32_t x, y, w, h;
};
struct CachedKerning {
    std::uint64_t pair;
    float advance;
};

// A distance field changes at a steady slope away from each edge, so each
// texel is kept as its difference (modulo 256) from the plane through its
// left, upper and upper-left neighbours: mostly zeros and ones, which
// compress to two thirds of what the field's own texels do (the page
// downloads this file).
std::uint8_t PlanePrediction(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
    // Neighbours outside the image count as 0, so the first texel is stored as it is and the edges
    // need no case of their own.
    const auto at = [&](int px, int py) {
        return px < 0 || py < 0 ? 0 : static_cast<int>(pixels[py * width + px]);
    };
    // With 100 to the left, 116 above and 100 above left, the prediction is 116, and a texel of
    // 117 is stored as 1. AddPredictions has to clamp in the same way.
    return static_cast<std::uint8_t>(
        std::clamp(at(x - 1, y) + at(x, y - 1) - at(x - 1, y - 1), 0, 255));
}

std::vector<std::uint8_t> PredictionResiduals(const std::vector<std::uint8_t>& pixels, int width,
                                              int height) {
    std::vector<std::uint8_t> residuals(pixels.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Predicted from the original texels, not from residuals. The difference wraps: 10
            // against a prediction of 12 is stored as 254, and 254 + 12 = 266 comes back as 10.
            residuals[y * width + x] = static_cast<std::uint8_t>(
                pixels[y * width + x] - PlanePrediction(pixels, width, x, y));
        }
    }
    return residuals;
}

// Undoes PredictionResiduals in place, in the order it read the texels: the
// same sums as PlanePrediction, a row at a time (a megabyte of atlas, read
// at every start).
void AddPredictions(std::vector<std::uint8_t>& pixels, int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    std::uint8_t* row = pixels.data();
    // The first row: nothing above, so each texel is predicted by its left.
    int left = 0;
    for (int x = 0; x < width; ++x) {
        left = static_cast<std::uint8_t>(row[x] + left);
        row[x] = static_cast<std::uint8_t>(left);
    }
    for (int y = 1; y < height; ++y) {
        const std::uint8_t* above = row;
        row += width;
        // In the first column the left and upper-left neighbours both count as 0, which leaves the
        // texel above as the prediction.
        left = static_cast<std::uint8_t>(row[0] + above[0]);
        row[0] = static_cast<std::uint8_t>(left);
        for (int x = 1; x < width; ++x) {
            // `left` and the row above already hold decoded texels, as the encoder saw them.
            // Another order or another clamp would spoil this texel and those predicted from it.
            const int predicted = std::clamp(left + above[x] - above[x - 1], 0, 255);
            left = static_cast<std::uint8_t>(row[x] + predicted);
            row[x] = static_cast<std::uint8_t>(left);
        }
    }
}

}  // namespace

// Fails when the file cannot be read or is not a font. Trouble with the cache costs only time: a
// rejected file leads to a bake, and without a cache folder `cachePath` stays empty and nothing is
// written.
bool FontAtlas::Load(const std::string& path) {
    std::string read;
    if (std::string why; ReadWholeFile(path, kMaxInputFileBytes, read, why) != WholeFileRead::Ok) {
        Log::Error(fmt::format("Cannot read the font file \"{0}\".", path));
        return false;
    }
    const std::vector<std::uint8_t> file(read.begin(), read.end());
    std::string cachePath;
    std::uint64_t fontHash = 0;
    if (const std::string folder = Engine::CacheFolder(); !folder.empty() && !file.empty()) {
        fontHash = Fnv1a({reinterpret_cast<const char*>(file.data()), file.size()});
        // The hash of the font's bytes gives a changed font a new name. The bake size is cut to a
        // whole number here, so 36 and 36.5 share a name; ReadCache tells them apart by the exact
        // size in the header.
        cachePath =
            fmt::format("{0}/font_{1:016x}_{2}.sdf", folder, fontHash, static_cast<int>(_bakeSize));
        if (ReadCache(cachePath, fontHash)) {
            return true;
        }
    }
    if (!Bake(file)) {
        Log::Error(fmt::format("The font file \"{0}\" is not a TrueType font.", path));
        return false;
    }
    if (!cachePath.empty()) {
        WriteCache(cachePath, fontHash);
    }
    return true;
}

// Everything is read and checked in locals, and the members are assigned after the last check. A
// false result therefore leaves the atlas as it was, ready for Bake.
bool FontAtlas::ReadCache(const std::string& cachePath, std::uint64_t fontHash) {
    std::string bytes;
    if (std::string why; ReadWholeFile(cachePath, std::numeric_limits<std::uintmax_t>::max(), bytes,
                                       why) != WholeFileRead::Ok) {
        return false;
    }
    ByteReader in(bytes);
    CacheHeader header{};
    // The counts and dimensions are bounded before the vectors below are sized from them, so a
    // damaged header cannot ask for a huge allocation: the image is at most 8192 x 8192, or 64
    // MiB.
    if (!in.Read(&header, 1) || std::memcmp(header.magic, CacheMagic, sizeof CacheMagic) != 0 ||
        header.format != CacheFormat || header.fontHash != fontHash ||
        header.bakeSize != _bakeSize || header.width <= 0 || header.height <= 0 ||
        header.width > 8192 || header.height > 8192 || header.glyphCount == 0 ||
        header.glyphCount > 65536 || header.kerningCount > 65536) {
        return false;
    }
    std::vector<CachedGlyph> glyphs(header.glyphCount);
    std::vector<CachedKerning> kerning(header.kerningCount);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(header.width) * header.height);
    // The blocks must fill the file exactly; a file that is too long is refused just like one cut
    // short.
    if (!in.Read(glyphs.data(), glyphs.size()) || !in.Read(kerning.data(), kerning.size()) ||
        !in.Read(pixels.data(), pixels.size()) || !in.AtEnd()) {
        return false;
    }
    // The file holds residuals, which become texels again only here.
    AddPredictions(pixels, header.width, header.height);
    std::unordered_map<char32_t, Glyph> glyphMap;
    for (const CachedGlyph& g : glyphs) {
        if (g.x < 0 || g.y < 0 || g.w < 0 || g.h < 0 || g.x + g.w > header.width ||
            g.y + g.h > header.height) {
            return false;  // a damaged file: bake again
        }
        glyphMap[g.codepoint] = {g.advance, g.offsetX, g.offsetY, g.x, g.y, g.w, g.h};
    }
    _glyphs = std::move(glyphMap);
    _kerning.clear();
    for (const CachedKerning& k : kerning) {
        _kerning[k.pair] = k.advance;
    }
    _pixels = std::move(pixels);
    _width = header.width;
    _height = header.height;
    _ascent = header.ascent;
    _descent = header.descent;
    _lineGap = header.lineGap;
    return true;
}

// The blocks go out in the order ReadCache takes them in: header, glyphs, kerning, residuals. The
// order within the glyph and kerning blocks is the maps' own and does not matter, since each
// record carries its key.
void FontAtlas::WriteCache(const std::string& cachePath, std::uint64_t fontHash) const {
    CacheHeader header{};
    std::memcpy(header.magic, CacheMagic, sizeof CacheMagic);
    header.format = CacheFormat;
    header.fontHash = fontHash;
    header.glyphCount = static_cast<std::uint32_t>(_glyphs.size());
    header.kerningCount = static_cast<std::uint32_t>(_kerning.size());
    header.width = _width;
    header.height = _height;
    header.bakeSize = _bakeSize;
    header.ascent = _ascent;
    header.descent = _descent;
    header.lineGap = _lineGap;
    std::vector<CachedGlyph> glyphs;
    for (const auto& [cp, g] : _glyphs) {
        glyphs.push_back(
            {static_cast<std::uint32_t>(cp), g.advance, g.offsetX, g.offsetY, g.x, g.y, g.w, g.h});
    }
    std::vector<CachedKerning> kerning;
    for (const auto& [pair, advance] : _kerning) {
        kerning.push_back({pair, advance});
    }
    const std::vector<std::uint8_t> residuals = PredictionResiduals(_pixels, _width, _height);
    // Not kept, the atlas is baked again at the next start.
    WriteCacheFile(cachePath, {BytesOf(&header, 1), BytesOf(glyphs.data(), glyphs.size()),
                               BytesOf(kerning.data(), kerning.size()),
                               BytesOf(residuals.data(), residuals.size())});
}

// The one failure comes before any member is touched. After that the steps depend on each other:
// the bitmaps give the sizes, the packing gives the positions and the atlas height, and only then
// can the texels be copied.
bool FontAtlas::Bake(const std::vector<std::uint8_t>& file) {
    stbtt_fontinfo info;
    if (file.empty() ||
        stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0)) == 0) {
        return false;
    }

    // Converts font units to texels so that the em square, not the span from ascent to descent, is
    // _bakeSize high.
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, _bakeSize);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // The descent is normally negative, being below the baseline, which is why heights are
    // computed as _ascent - _descent.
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
        // Index 0 is the font's "missing glyph" shape. Leaving such codepoints out lets Find
        // choose a substitute. The space is exempt, as its advance is needed even without a shape.
        if (cp != U' ' && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) {
            continue;
        }
        // A glyph with no outline, such as the space, yields null data; starting from zeros leaves
        // it an empty rectangle.
        Bitmap b{cp, nullptr, 0, 0, 0, 0};
        b.data = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(cp), Padding, OnEdge,
                                       PixelDistanceScale, &b.w, &b.h, &b.xoff, &b.yoff);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
        Glyph g;
        g.advance = advance * scale;
        // The offsets run from the pen on the baseline to the bitmap's top-left corner, padding
        // included, with y downwards; most glyphs thus have a negative offsetY.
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
    // Glyphs of like height end up on the same shelf, which wastes little room above the shorter
    // ones. Indices are sorted, so the bitmaps stay where they are.
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return bitmaps[a].h > bitmaps[b].h; });
    // The margin of one texel, kept after each glyph and shelf too, stops texture filtering from
    // picking up a neighbour.
    int penX = 1, penY = 1, shelf = 0;
    for (std::size_t i : order) {
        Bitmap& b = bitmaps[i];
        // With the pen at 980, a glyph 50 wide would need 1031 of the 1024 texels, so it opens a
        // new shelf. If the shelf at y 1 is 60 high, the next starts at 62.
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
    // Doubles until the last shelf and its margin fit: a need of 700 rows goes 64, 128, 256, 512,
    // 1024.
    while (_height < penY + shelf + 1) {
        _height *= 2;
    }
    // Zero is the value farthest outside an outline, so the gaps between glyphs read as empty.
    _pixels.assign(static_cast<std::size_t>(_width) * _height, 0);
    for (Bitmap& b : bitmaps) {
        const Glyph& g = _glyphs[b.cp];
        for (int row = 0; row < b.h && b.data != nullptr; ++row) {
            // Copied row by row, because rows are b.w apart in the bitmap but _width apart in the
            // atlas.
            std::copy_n(b.data + row * b.w, b.w,
                        _pixels.begin() + static_cast<std::ptrdiff_t>((g.y + row) * _width + g.x));
        }
        if (b.data != nullptr) {
            // stb_truetype allocated the bitmap, so it is released through the library once its
            // texels are copied.
            stbtt_FreeSDF(b.data, nullptr);
        }
    }

    // Kerning of the printable ASCII pairs, the ones that show in practice.
    _kerning.clear();
    for (char32_t a = 32; a < 127; ++a) {
        for (char32_t b = 32; b < 127; ++b) {
            const int k =
                stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b));
            // Only pairs that kern are stored; Kerning returns 0 for the others, and for pairs
            // with a character outside this range.
            if (k != 0) {
                _kerning[PairKey(a, b)] = k * scale;
            }
        }
    }
    return true;
}

// Field levels per texel of the atlas at the baked size, not per screen pixel.
float FontAtlas::DistancePerPixel() const {
    return PixelDistanceScale;
}

// An unbaked codepoint falls back to U+FFFD and then to "?". The result is null when neither was
// baked, so callers must check it.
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

// From one baseline to the next. With ascent 45, descent -11, no gap and a bake size of 48, size
// 24 gives 56 * 24 / 48 = 28.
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
        // Kerning counts only between two characters of the range, so nothing is added across a
        // line break.
        if (i + 1 < to) {
            w += kern(text[i], text[i + 1]);
        }
    }
    return w;
}

}  // namespace

// Breaks lines at newlines only and does not wrap. Empty text is 0 wide but still one line high.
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
    // Runs one past the end so that the last line, which has no newline, is measured as well. A
    // trailing newline counts as one more, empty line.
    for (std::size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == U'\n') {
            widest = std::max(widest, RunWidth(cps, start, i, find, kern) * k);
            if (i < cps.size()) {
                ++lines;
            }
            start = i + 1;
        }
    }
    // Full line spacing applies between lines; the last adds only its ascent and descent, without
    // the line gap.
    return {widest, (lines - 1) * LineHeight(size) + (_ascent - _descent) * k};
}

// Shrinks the size but does not raise it. Measurements grow in proportion to the size, so one
// division is enough: text 200 x 40 at size 36 in a box of 100 x 40 gives a scale of 0.5, and 36 *
// 0.5 * 0.995 = 17.91.
float FontAtlas::FitSize(std::string_view text, Vec2 box, float size) const {
    const Vec2 measured = Measure(text, size);
    float scale = 1.0f;
    if (measured.x > box.x && measured.x > 0.0f) {
        scale = box.x / measured.x;
    }
    // The text may stand a tenth higher than the box before its height forces a smaller size.
    const float height = box.y * 1.1f;
    if (measured.y > height && measured.y > 0.0f) {
        scale = std::min(scale, height / measured.y);
    }
    // A hair smaller than exact, so that the layout does not break the line.
    return scale < 1.0f ? size * scale * 0.995f : size;
}

// First splits the text into lines, then places the glyphs line by line, giving quads in text
// order. Nothing is clipped: text too large for the box runs past it.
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
    // RunWidth works at the baked size, so the box is converted to that scale. 1e30 stands for no
    // limit.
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
                    // Keeps the last space before which the text still fits; words are not split.
                    // At a limit of 10, with characters 2 wide and no kerning, "aa bb cc" fits up
                    // to the second space (width 10) and breaks there. Requiring j > from avoids
                    // an empty line and makes sure the loop advances.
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
            // The spaces at a wrap are dropped, so the next line starts with a word.
            while (from < i && IsSpace(cps[from])) {
                ++from;
            }
            // Only spaces were left, which do not make a line of their own.
            if (from >= i) {
                break;
            }
        }
        lineStart = i + 1;
    }

    const float lineHeight = LineHeight(options.size);
    // The same sum as in Measure, but counting the wrapped lines too.
    const float blockHeight =
        (static_cast<float>(lines.size()) - 1) * lineHeight + (_ascent - _descent) * k;
    float top = box.y;
    if (options.verticalAlign == TextVerticalAlign::Middle) {
        // For a block higher than the box the difference is negative, and the text overruns
        // equally at top and bottom.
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
            // Blanks make no quad but still move the pen below.
            if (g->w > 0 && g->h > 0 && !IsSpace(cps[i])) {
                GlyphQuad q;
                // The rectangle includes the padding around the glyph, so it is larger than the
                // visible shape and may overlap its neighbours.
                q.rect = {pen + g->offsetX * k, baseline + g->offsetY * k, g->w * k, g->h * k};
                q.u0 = static_cast<float>(g->x) / _width;
                q.v0 = static_cast<float>(g->y) / _height;
                q.u1 = static_cast<float>(g->x + g->w) / _width;
                q.v1 = static_cast<float>(g->y + g->h) / _height;
                quads.push_back(q);
            }
            pen += g->advance * k;
            // Matches RunWidth: no kerning after the line's last character, or the aligned lines
            // would be off by that amount.
            if (i + 1 < line.to) {
                pen += Kerning(cps[i], cps[i + 1]) * k;
            }
        }
        baseline += lineHeight;
    }
    return quads;
}

}  // namespace Engine::Render

/*
 * Checks measuring, layout, wrapping, shrinking and caching of a font atlas, and the decoding of
 * UTF-8. The font tests share one atlas that is loaded once for the suite, and they skip when no
 * default font is found. They compare sizes with each other or with the box, mostly with some
 * slack, so they do not depend on exact glyph shapes. The decoding test needs no font and runs
 * regardless.
 */
#include "engine/render/font_atlas.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/runtime/cache_folder.hpp"
#include "support/engine_fixture.hpp"
#include "support/temp_path.hpp"

using Engine::Render::FontAtlas;
using Engine::Render::TextAlign;

class FontAtlasTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. A failed load is not reported here; SetUp asks
    // Loaded() before each test instead.
    static void SetUpTestSuite() {
        font = new FontAtlas();
        const std::string path = FontAtlas::FindDefaultFont();
        if (!path.empty()) {
            font->Load(path);
        }
    }
    static void TearDownTestSuite() { delete font; }
    void SetUp() override {
        if (!font->Loaded()) {
            GTEST_SKIP() << "DejaVu Sans is not installed";
        }
    }
    static FontAtlas* font;
};
FontAtlas* FontAtlasTest::font = nullptr;

TEST_F(FontAtlasTest, TextGrowsWithItsSizeAndLength) {
    const auto small = font->Measure("Claw", 20);
    const auto big = font->Measure("Claw", 40);
    EXPECT_GT(small.x, 20.0f);
    EXPECT_NEAR(big.x, 2 * small.x, 0.5f);
    EXPECT_GT(font->Measure("Claw machine", 20).x, small.x);
    // A line break adds exactly one line height to the text's height.
    EXPECT_NEAR(font->Measure("a\nb", 20).y - font->Measure("a", 20).y, font->LineHeight(20),
                0.01f);
}

TEST_F(FontAtlasTest, AlignsInsideTheBox) {
    const Engine::Render::ScreenRect box{100, 50, 400, 80};
    auto span = [&](TextAlign align) {
        const auto quads = font->Layout("Prize", box, {.size = 30, .align = align});
        float lo = 1e9f, hi = -1e9f;
        // Start beyond any real position, so the first quad replaces both.
        for (const auto& q : quads) {
            lo = std::min(lo, q.rect.x);
            hi = std::max(hi, q.rect.x + q.rect.width);
        }
        return std::make_pair(lo, hi);
    };
    const auto left = span(TextAlign::Left);
    const auto center = span(TextAlign::Center);
    const auto right = span(TextAlign::Right);
    // The slack is there because a glyph's quad need not begin exactly at the edge the text is
    // aligned to.
    EXPECT_NEAR(left.first, box.x, 12.0f);
    EXPECT_NEAR((center.first + center.second) / 2, box.x + box.width / 2, 6.0f);
    EXPECT_NEAR(right.second, box.x + box.width, 12.0f);
}

TEST_F(FontAtlasTest, WrapsAtSpacesToFitTheWidth) {
    const Engine::Render::ScreenRect box{0, 0, 120, 400};
    const auto quads = font->Layout("grab a toy and win", box, {.size = 24, .wrap = true});
    float top = 1e9f, bottom = -1e9f;
    for (const auto& q : quads) {
        top = std::min(top, q.rect.y);
        // Holds the largest top edge, not a bottom edge, so the difference compares where the
        // first and last lines start.
        bottom = std::max(bottom, q.rect.y);
        EXPECT_LE(q.rect.x + q.rect.width, box.width + 10.0f);
    }
    EXPECT_GT(bottom - top, font->LineHeight(24));  // more than one line
    // 4 + 1 + 3 + 3 + 3 letters.
    EXPECT_EQ(quads.size(), 14u);                   // every letter, no spaces
}

TEST_F(FontAtlasTest, ATextTooBigForItsBoxShrinksToFitIt) {
    const Engine::Vec2 wide = font->Measure("CLAW PARTY", 76);
    // Fits already: kept.
    EXPECT_EQ(font->FitSize("CLAW PARTY", {wide.x + 10, 100}, 76), 76);
    // Too wide: on one line, inside the box.
    const float narrower = font->FitSize("CLAW PARTY", {wide.x * 0.6f, 100}, 76);
    EXPECT_LT(narrower, 76 * 0.61f);
    EXPECT_LE(font->Measure("CLAW PARTY", narrower).x, wide.x * 0.6f);
    // Too tall: two lines in a box one line high.
    const float lower = font->FitSize("LEVEL\nCOMPLETE", {1000, 40}, 36);
    // Two lines have to share 40 pixels, with 4 to spare. The lower bound on the size catches a
    // text shrunk to nothing.
    EXPECT_LE(font->Measure("LEVEL\nCOMPLETE", lower).y, 44.0f);
    EXPECT_GT(lower, 10.0f);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(Engine::Render::DecodeUtf8("a\xC3\xA9\xE2\x98\x85"), U"a\u00E9\u2605");
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one.
    EXPECT_EQ(Engine::Render::DecodeUtf8("\xFF"
                                         "b"),
              U"\uFFFDb");
    // The first two bytes of a three-byte sequence: each stray byte gets its own replacement
    // character.
    EXPECT_EQ(Engine::Render::DecodeUtf8("\xE2\x98"), U"\uFFFD\uFFFD");
}

// A bake is kept in the cache folder and read back the same; a damaged cache
// file is baked again and replaced.
TEST_F(FontAtlasTest, TheCacheGivesTheSameAtlasAndSurvivesDamage) {
    const std::filesystem::path folder = UniqueTempPath("font_cache");
    // The cache folder is a setting of the whole process, so the old one is kept and put back at
    // the end.
    const std::string saved = Engine::CacheFolder();
    Engine::SetCacheFolder(folder.string());
    const std::string path = FontAtlas::FindDefaultFont();
    auto sameAsBaked = [&](const FontAtlas& atlas) {
        EXPECT_EQ(atlas.AtlasWidth(), font->AtlasWidth());
        EXPECT_EQ(atlas.AtlasHeight(), font->AtlasHeight());
        // Compared inside EXPECT_TRUE so that a failure does not print the pixel data.
        EXPECT_TRUE(atlas.AtlasPixels() == font->AtlasPixels());
        EXPECT_EQ(atlas.Measure("AVAWAY ok", 30).x, font->Measure("AVAWAY ok", 30).x);
        const auto quads = atlas.Layout("Claw!", {0, 0, 300, 60}, {});
        const auto expected = font->Layout("Claw!", {0, 0, 300, 60}, {});
        ASSERT_EQ(quads.size(), expected.size());
        for (std::size_t i = 0; i < quads.size(); ++i) {
            EXPECT_EQ(quads[i].rect.x, expected[i].rect.x);
            EXPECT_EQ(quads[i].u0, expected[i].u0);
        }
    };

    FontAtlas baked;
    // The folder is new, so there is nothing to read back: this load bakes the font and writes the
    // file.
    ASSERT_TRUE(baked.Load(path));
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    ASSERT_EQ(files.size(), 1u) << "one cache file, and no temporary left";
    sameAsBaked(baked);

    FontAtlas cached;
    ASSERT_TRUE(cached.Load(path));
    sameAsBaked(cached);

    // Cuts the file to nothing, to 40 bytes and to 5000 bytes. Each load must notice the damage,
    // still succeed, and write a whole file again, which the next round then cuts.
    for (std::size_t keep : {std::size_t{0}, std::size_t{40}, std::size_t{5000}}) {
        std::filesystem::resize_file(files[0], keep);
        FontAtlas rebaked;
        ASSERT_TRUE(rebaked.Load(path)) << keep;
        sameAsBaked(rebaked);
        // Larger than the longest cut, so the file cannot be the truncated one.
        EXPECT_GT(std::filesystem::file_size(files[0]), 5000u) << "replaced";
    }
    Engine::SetCacheFolder(saved);
    std::filesystem::remove_all(folder);
}

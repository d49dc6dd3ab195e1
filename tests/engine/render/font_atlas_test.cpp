#include "engine/render/font_atlas.hpp"

#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"

using Engine::Render::FontAtlas;
using Engine::Render::TextAlign;

class FontAtlasTest : public ::testing::Test {
protected:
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
    EXPECT_NEAR(font->Measure("a\nb", 20).y - font->Measure("a", 20).y, font->LineHeight(20),
                0.01f);
}

TEST_F(FontAtlasTest, AlignsInsideTheBox) {
    const Engine::Render::ScreenRect box{100, 50, 400, 80};
    auto span = [&](TextAlign align) {
        const auto quads = font->Layout("Prize", box, {.size = 30, .align = align});
        float lo = 1e9f, hi = -1e9f;
        for (const auto& q : quads) {
            lo = std::min(lo, q.rect.x);
            hi = std::max(hi, q.rect.x + q.rect.width);
        }
        return std::make_pair(lo, hi);
    };
    const auto left = span(TextAlign::Left);
    const auto center = span(TextAlign::Center);
    const auto right = span(TextAlign::Right);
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
        bottom = std::max(bottom, q.rect.y);
        EXPECT_LE(q.rect.x + q.rect.width, box.width + 10.0f);
    }
    EXPECT_GT(bottom - top, font->LineHeight(24));  // more than one line
    EXPECT_EQ(quads.size(), 14u);                   // every letter, no spaces
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(Engine::Render::DecodeUtf8("a\xC3\xA9\xE2\x98\x85"), U"a\u00E9\u2605");
    EXPECT_EQ(Engine::Render::DecodeUtf8("\xFF"
                                         "b"),
              U"\uFFFDb");
    EXPECT_EQ(Engine::Render::DecodeUtf8("\xE2\x98"), U"\uFFFD\uFFFD");
}

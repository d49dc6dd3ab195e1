// The scenes' UI canvases and particles in rendered frames.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/data/enum_names.hpp"
#include "engine/presentation/canvas.hpp"
#include "engine/presentation/particle_system.hpp"
#include "engine/presentation/ui_element.hpp"
#include "engine/presentation/ui_group.hpp"
#include "engine/presentation/ui_image.hpp"
#include "engine/presentation/ui_text.hpp"
#include "engine/render/render_checks.hpp"
#include "engine/render/rendering.hpp"
#include "support/engine_fixture.hpp"

using namespace Engine;

namespace {

constexpr Color4 Backdrop{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color4 Green{0.1f, 0.8f, 0.3f, 1.0f};

// Compares each colour channel on its own and ignores alpha. The default tolerance of 0.02 is
// about 5 steps of an 8-bit channel.
bool Near(Color4 a, Color4 b, float tolerance = 0.02f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

// Tests call Open() first, as the other helpers depend on it: Element() parents to the canvas it
// creates. They then add elements and sample the frame that Draw() returns.
class RenderedUi : public EngineTest {
protected:
    // A canvas with a black full-screen backdrop, so that every pixel not
    // covered by the element under test is known.
    void Open(int width = 540, int height = 960) {
        ASSERT_TRUE(Rendering::Open(
            {.backend = RenderBackend::Headless, .width = width, .height = height, .samples = 1}));
        canvas = &CreateObject("Canvas").AddComponent<Canvas>();
        // Must be the first child of the canvas, because siblings draw in order and later ones
        // have to cover it. Anchors from (0, 0) to (1, 1) with a size of 0 stretch it over the
        // whole canvas at any frame size.
        SceneObject& backdrop = Element("Backdrop", {0, 0});
        backdrop.GetComponent<UiElement>()->anchorMin = {0, 0};
        backdrop.GetComponent<UiElement>()->anchorMax = {1, 1};
        backdrop.AddComponent<UiImage>().color = Backdrop;
    }
    // Anchored at the canvas's top-left corner, `offset` reference units in.
    SceneObject& Element(const char* name, Vec2 size, Vec2 offset = {},
                         Transform* parent = nullptr) {
        SceneObject& o = CreateObject(name, parent != nullptr ? parent : &canvas->GetTransform());
        auto& e = o.AddComponent<UiElement>();
        // With both anchors and the pivot at the corner, the offset is the element's top-left
        // point and the size extends right and down from it. Under another UI element, the offset
        // counts from that parent's corner instead.
        e.anchorMin = e.anchorMax = {0, 0};
        e.pivot = {0, 0};
        e.size = size;
        e.offset = offset;
        return o;
    }
    SceneObject& Image(const char* name, Color4 color, Transform* parent = nullptr) {
        // Covers x from 200 to 300 and y from 300 to 360, so its centre is (250, 330), the point
        // AtImage() reads. Moving or resizing it means changing AtImage() and the edge checks too.
        SceneObject& o = Element(name, {100, 60}, {200, 300}, parent);
        o.AddComponent<UiImage>().color = color;
        return o;
    }
    Render::Image Draw() {
        // Steps the engine once before drawing, so changes made by the test are in effect in the
        // returned image.
        Frames(1);
        EXPECT_TRUE(Rendering::DrawNow());
        return Rendering::ReadFrame();
    }
    // The centre of Image()'s rect, in pixels of a frame `scale` times the
    // reference size.
    static Color4 AtImage(const Render::Image& image, float scale = 1.0f) {
        return image.At(static_cast<int>(250 * scale), static_cast<int>(330 * scale));
    }

    Canvas* canvas = nullptr;
};

// The reference size is 540 x 960, so the scale has to be the width divided by 540. It is kept as
// a field to let the test turn reference units into pixels.
struct FrameSize {
    int width, height;
    float scale;  // pixels per reference unit
};

// Cases print as their name in test names and messages.
void PrintTo(const FrameSize& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class RenderedUiSizes : public RenderedUi, public ::testing::WithParamInterface<FrameSize> {};

TEST_P(RenderedUiSizes, AnImageFillsItsRectScaledToTheFrame) {
    const FrameSize size = GetParam();
    Open(size.width, size.height);
    Image("Panel", Green);
    const auto image = Draw();
    ASSERT_EQ(image.width, size.width);
    const float s = size.scale;
    // Inside, near each corner, and just outside each edge.
    EXPECT_TRUE(Near(image.At(static_cast<int>(203 * s), static_cast<int>(303 * s)), Green));
    // Samples sit 3 units inside and 5 units outside the edges, which survives rounding down at
    // half size: 297 becomes pixel 148 and 305 becomes 152, either side of the edge at 150.
    EXPECT_TRUE(Near(image.At(static_cast<int>(297 * s), static_cast<int>(357 * s)), Green));
    EXPECT_TRUE(Near(AtImage(image, s), Green));
    EXPECT_TRUE(Near(image.At(static_cast<int>(195 * s), static_cast<int>(330 * s)), Backdrop));
    EXPECT_TRUE(Near(image.At(static_cast<int>(305 * s), static_cast<int>(330 * s)), Backdrop));
    EXPECT_TRUE(Near(image.At(static_cast<int>(250 * s), static_cast<int>(295 * s)), Backdrop));
    EXPECT_TRUE(Near(image.At(static_cast<int>(250 * s), static_cast<int>(365 * s)), Backdrop));
}

// Half, equal to and double the reference size. All share its proportions, so one scale serves
// both axes.
INSTANTIATE_TEST_SUITE_P(Frames, RenderedUiSizes,
                         ::testing::Values(FrameSize{540, 960, 1.0f}, FrameSize{270, 480, 0.5f},
                                           FrameSize{1080, 1920, 2.0f}));

TEST_F(RenderedUi, GroupOpacityAppliesToTheChildren) {
    Open();
    // The group carries no UiElement, just the opacity; its child must still land at the usual
    // place, as the last check shows.
    SceneObject& group = CreateObject("Group", &canvas->GetTransform());
    auto& fade = group.AddComponent<UiGroup>();
    Image("Child", {1, 1, 1, 1}, &group.GetTransform());

    fade.alpha = 0.0f;
    EXPECT_TRUE(Near(AtImage(Draw()), Backdrop));
    fade.alpha = 0.5f;
    // Half-transparent white over the black backdrop gives 0.5 in each channel.
    EXPECT_TRUE(Near(AtImage(Draw()), {0.5f, 0.5f, 0.5f, 1}, 0.03f));
    fade.alpha = 1.0f;
    EXPECT_TRUE(Near(AtImage(Draw()), {1, 1, 1, 1}));
}

TEST_F(RenderedUi, InactiveObjectsAndDisabledImagesAreNotDrawn) {
    Open();
    // As large as the canvas and at its corner, so the child's offset leads to the same pixels as
    // without a parent.
    SceneObject& parent = Element("Parent", {540, 960});
    SceneObject& child = Image("Child", Green, &parent.GetTransform());
    child.GetComponent<UiElement>()->offset = {200, 300};
    // Shows the child is visible to begin with, so that its absence below is due to the switch
    // being tested.
    ASSERT_TRUE(Near(AtImage(Draw()), Green));

    parent.SetActive(false);
    EXPECT_TRUE(Near(AtImage(Draw()), Backdrop)) << "a child of an inactive object";
    // Each switch is turned back on before the next is turned off, so every check covers one
    // cause.
    parent.SetActive(true);
    child.GetComponent<UiImage>()->SetEnabled(false);
    EXPECT_TRUE(Near(AtImage(Draw()), Backdrop)) << "a disabled image";
    child.GetComponent<UiImage>()->SetEnabled(true);
    canvas->SetEnabled(false);
    // The backdrop belongs to the same canvas and vanishes with it, so the pixel is no longer
    // known to be black; the test can just say it is not green.
    EXPECT_FALSE(Near(AtImage(Draw()), Green)) << "a disabled canvas";
}

TEST_F(RenderedUi, ImagesDrawInHierarchyOrderWithRoundedCorners) {
    Open();
    SceneObject& back = Image("Back", {1, 0, 0, 1});
    back.GetComponent<UiImage>()->cornerRadius = 20;
    // A zero offset from the parent puts the green image exactly over the red one, so the centre
    // shows whichever was drawn last.
    Image("Front", Green, &back.GetTransform()).GetComponent<UiElement>()->offset = {};
    const auto image = Draw();
    EXPECT_TRUE(Near(AtImage(image), Green)) << "the child draws over its parent";
    SceneObject& lone = Image("Rounded", {1, 0, 0, 1});
    // Moved down to y = 500 to 560, clear of the pair above it, so that the backdrop is what shows
    // behind its corners.
    lone.GetComponent<UiElement>()->offset = {200, 500};
    lone.GetComponent<UiImage>()->cornerRadius = 20;
    const auto rounded = Draw();
    // The corner's arc is centred at (220, 520) with a radius of 20. This pixel is about 26 away
    // from that centre, so it lies outside the shape, while x = 250 is on the straight part of the
    // edge between 220 and 280.
    EXPECT_TRUE(Near(rounded.At(201, 501), Backdrop)) << "the corner is cut";
    EXPECT_TRUE(Near(rounded.At(250, 501), {1, 0, 0, 1})) << "the edge's middle is not";
}

// Counts pixels close to `color` in the columns [x0, x1) of rows [y0, y1).
int CountNear(const Render::Image& image, Color4 color, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // The tolerance is wider than Near's default but still leaves out most blended edge
            // pixels, so the counts stand for solid colour.
            n += Near(image.At(x, y), color, 0.05f) ? 1 : 0;
        }
    }
    return n;
}

// Names the one cell of a 3 x 3 grid over the text box in which all of the text should appear.
struct AlignmentCase {
    TextAlignment alignment;
    int column;  // 0 left, 1 middle, 2 right third of the box
    int row;     // 0 top, 1 middle, 2 bottom third
};

// Cases print as their name in test names and messages.
void PrintTo(const AlignmentCase& c, std::ostream* os) {
    *os << EnumNames<TextAlignment>::NameOf(c.alignment);
}

class RenderedText : public RenderedUi, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(RenderedText, TextIsDrawnInItsColourWhereItsAlignmentPutsIt) {
    Open();
    // A 480 x 480 box at (30, 240), split into thirds of 160.
    SceneObject& label = Element("Label", {480, 480}, {30, 240});
    auto& text = label.AddComponent<UiText>();
    text.text = "Hi";
    // Small enough for "Hi" to fit inside one 160-unit cell, which the zero counts for the other
    // cells depend on.
    text.fontSize = 60;
    text.color = Green;
    text.alignment = GetParam().alignment;
    const auto image = Draw();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // For example, column 1 and row 2 cover x from 190 to 350 and y from 560 to 720. The
            // frame has the reference size, so units are pixels.
            const int n = CountNear(image, Green, 30 + 160 * column, 190 + 160 * column,
                                    240 + 160 * row, 400 + 160 * row);
            if (row == GetParam().row && column == GetParam().column) {
                EXPECT_GT(n, 300) << "row " << row << " column " << column;
            } else {
                // Exactly zero, so even a few pixels spilling into a neighbouring cell fail the
                // test.
                EXPECT_EQ(n, 0) << "row " << row << " column " << column;
            }
        }
    }
}

// Between them, these cases reach each column and each row at least once.
INSTANTIATE_TEST_SUITE_P(Alignments, RenderedText,
                         ::testing::Values(AlignmentCase{TextAlignment::TopLeft, 0, 0},
                                           AlignmentCase{TextAlignment::Center, 1, 1},
                                           AlignmentCase{TextAlignment::Right, 2, 1},
                                           AlignmentCase{TextAlignment::Bottom, 1, 2},
                                           AlignmentCase{TextAlignment::BottomRight, 2, 2}));

TEST_F(RenderedUi, TextScalesWithTheCanvasAndFadesWithItsGroup) {
    Open();
    SceneObject& group = CreateObject("Group", &canvas->GetTransform());
    auto& fade = group.AddComponent<UiGroup>();
    // Spans the full width and y from 100 to 300, the same area the counts below scan.
    SceneObject& label = Element("Label", {540, 200}, {0, 100}, &group.GetTransform());
    auto& text = label.AddComponent<UiText>();
    text.text = "WIN";
    text.fontSize = 80;
    text.color = {1, 1, 1, 1};
    text.outlineWidth = 4;
    text.outlineColor = {1, 0, 0, 1};
    const auto full = Draw();
    // Fill and outline have different colours so that each can be counted by itself; pixels where
    // the two blend count for neither.
    const int white = CountNear(full, {1, 1, 1, 1}, 0, 540, 100, 300);
    EXPECT_GT(white, 1000);
    EXPECT_GT(CountNear(full, {1, 0, 0, 1}, 0, 540, 100, 300), 300) << "the outline";
    fade.alpha = 0.0f;
    // The text has no alpha of its own set to 0, so the fade has to come from the group above it.
    EXPECT_EQ(CountNear(Draw(), {1, 1, 1, 1}, 0, 540, 100, 300), 0);
}

// Particles in front of a camera looking at an empty sky.
class RenderedParticles : public EngineTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Rendering::Open({.backend = RenderBackend::Headless}));
        CameraView view;
        view.position = {0, 2, -10};
        view.rotation = Quat::LookRotation({0, 0, 1});
        Rendering::SetFallbackCamera(view);
        // The reference frame must be taken before any effect exists, since Changed() compares
        // later frames with it pixel by pixel.
        ASSERT_TRUE(Rendering::DrawNow());
        sky = Rendering::ReadFrame();
    }
    ParticleSystem& System(ParticlePreset preset) {
        SceneObject& o = CreateObject("Effect");
        o.GetTransform().SetPosition({0, 0, 0});
        auto& p = o.AddComponent<ParticleSystem>();
        // Applies the preset without playing it; tests start the effect themselves and then step
        // frames.
        p.ApplyPreset(preset);
        return p;
    }
    // Pixels that differ clearly from the empty sky.
    int Changed() {
        // Draws without stepping the engine, so the particles do not move or age here and callers
        // run Frames first when time should pass.
        EXPECT_TRUE(Rendering::DrawNow());
        const auto image = Rendering::ReadFrame();
        int n = 0;
        // Looks at every second pixel both ways, a quarter of the image, so the result is a sample
        // count and the tests' thresholds are set against that.
        for (int y = 0; y < image.height; y += 2) {
            for (int x = 0; x < image.width; x += 2) {
                n += Near(image.At(x, y), sky.At(x, y), 0.15f) ? 0 : 1;
            }
        }
        return n;
    }
    Render::Image sky;
};

TEST_F(RenderedParticles, ConfettiPutsColourOnTheScreen) {
    ParticleSystem& confetti = System(ParticlePreset::Confetti);
    EXPECT_EQ(confetti.shape, ParticleShape::Confetti);
    Frames(1);
    // An effect that exists but has not been started must leave the sky untouched.
    EXPECT_EQ(Changed(), 0) << "not played yet";
    confetti.Play();
    Frames(20);
    ASSERT_GT(confetti.ParticleCount(), 50);
    EXPECT_GT(Changed(), 200);
    // Several of the preset's colours show (the sky is bluish, so look for the others).
    const auto image = Rendering::ReadFrame();
    // Counts how many of the four colours appear, reusing the frame that Changed() has just drawn.
    int kinds = 0;
    for (Color4 c : {Color4{0.96f, 0.26f, 0.21f, 1}, Color4{1.0f, 0.76f, 0.03f, 1},
                     Color4{0.30f, 0.69f, 0.31f, 1}, Color4{0.61f, 0.15f, 0.69f, 1}}) {
        int n = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                // Matches by hue, so lighting does not matter: for the purple, red and blue must
                // each be at least 0.15 above green, where its own leads are 0.46 and 0.54.
                n += RenderChecks::LooksLike(image.At(x, y), c) ? 1 : 0;
            }
        }
        // A colour counts once more than 20 pixels match it, so a few stray blended pixels are not
        // enough. One of the four may be missing.
        kinds += n > 20 ? 1 : 0;
    }
    EXPECT_GE(kinds, 3);
}

TEST_F(RenderedParticles, PausedParticlesStayAndDisabledSystemsVanish) {
    ParticleSystem& burst = System(ParticlePreset::GrabBurst);
    EXPECT_EQ(burst.shape, ParticleShape::Round);
    burst.Play();
    // Gives the burst time to emit before it is frozen. Had the pause not stopped its clock, the
    // next 30 frames would leave nothing to count.
    Frames(2);
    burst.Pause();
    Frames(30);  // longer than the burst lives
    EXPECT_GT(Changed(), 50);
    burst.SetEnabled(false);
    // No frame runs after disabling, so the drawing itself has to leave the system out although
    // its particles still exist.
    EXPECT_EQ(Changed(), 0);
}

}  // namespace

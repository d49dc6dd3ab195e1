/*
 * Renders scenes with the Headless backend and checks the pixels, PNG files and log lines that
 * result. The tests follow one path: fill the active scene, set the fallback camera, open
 * rendering, run frames, call DrawNow and then read the frame back. Colours are looked up where
 * WorldToScreen puts a known world point, so the camera and image size used for the lookup must
 * match those used for drawing. The fixtures cover both GL dialects, several sample counts,
 * refused or missing backends, and faces that may only be left out when nothing could show them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/render_checks.hpp"
#include "engine/render/render_test_scene.hpp"
#include "engine/render/rendering.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/engine_fixture.hpp"
#include "support/temp_path.hpp"

namespace {

struct Dialect {
    const char* name;
    bool openGlEs;
    // What the reported GL version must begin with, which need not be the version that the case is
    // named after.
    const char* versionPrefix;
};

// Cases print as their name in test names and messages.
void PrintTo(const Dialect& c, std::ostream* os) {
    *os << c.name;
}

class HeadlessRender : public EngineTest, public ::testing::WithParamInterface<Dialect> {
protected:
    void SetUp() override {
        RenderTestScene::Build(Engine::SceneManager::ActiveScene());
        Engine::Rendering::SetFallbackCamera(RenderTestScene::Camera());
        // The dialect's name is part of the path, so the two dialects' PNG files stay apart, and
        // clearing the path first means that any file found later was written by this test.
        dir = UniqueTempPath(std::string("claw_render_") + GetParam().name);
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        // The engine is torn down before its PNG folder is removed.
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    Engine::RenderOptions Options() const {
        Engine::RenderOptions o;
        o.backend = Engine::RenderBackend::Headless;
        o.openGlEs = GetParam().openGlEs;
        // Set for every case, though only the PNG test asks for frames to be captured.
        o.pngDirectory = dir.string();
        return o;
    }
    std::filesystem::path dir;
};

TEST_P(HeadlessRender, ObjectsShowTheirColoursWhereTheCameraSeesThem) {
    ASSERT_TRUE(Engine::Rendering::Open(Options()));
    // With a start position of 0, rfind can only match at the very beginning, so 0 means the
    // version starts with the prefix and any other text gives npos.
    EXPECT_EQ(Engine::Rendering::GlVersion().rfind(GetParam().versionPrefix, 0), 0u)
        << Engine::Rendering::GlVersion();
    Frames(1);
    ASSERT_TRUE(Engine::Rendering::DrawNow());
    const auto image = Engine::Rendering::ReadFrame();
    // Options() sets no size, so 540 x 960 is what RenderOptions gives by default.
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960);
    RenderChecks::ExpectTestScene(image);
}

TEST_P(HeadlessRender, WritesTheChosenFramesAsPng) {
    auto options = Options();
    // Five frames run and two are chosen, so frames 1 and 3 show that unchosen frames are skipped
    // both before and between the chosen ones.
    options.captureFrames = {2, 4};
    options.width = 270;
    options.height = 480;
    ASSERT_TRUE(Engine::Rendering::Open(options));
    Frames(5);
    EXPECT_FALSE(std::filesystem::exists(dir / "frame_00001.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "frame_00003.png"));
    const auto image = Engine::Render::ReadPng((dir / "frame_00004.png").string());
    ASSERT_EQ(image.width, 270);
    ASSERT_EQ(image.height, 480);
    EXPECT_TRUE(std::filesystem::exists(dir / "frame_00002.png"));
    // The probes are projected with the image's own width and height, so the same scene check
    // works at 270 x 480.
    RenderChecks::ExpectTestScene(image);
    EXPECT_TRUE(
        log.Sink().Contains(Engine::Log::Level::Info,
                            "Wrote frame 4 to \"" + (dir / "frame_00004.png").string() + "\"."));
}

TEST_P(HeadlessRender, HiddenObjectsAreNotDrawn) {
    ASSERT_TRUE(Engine::Rendering::Open(Options()));
    // The box is switched off after rendering has opened but before the frame runs, so the frame
    // drawn must reflect the change.
    for (auto* object : Engine::SceneManager::ActiveScene().RootObjects()) {
        if (object->Name() == "RedBox") {
            object->SetActive(false);
        }
    }
    Frames(1);
    ASSERT_TRUE(Engine::Rendering::DrawNow());
    const auto image = Engine::Rendering::ReadFrame();
    // Probes[0] is the red box's point. The size given here has to equal the default frame size,
    // or the pixel read would belong to another place.
    const auto at = Engine::WorldToScreen(RenderTestScene::Camera(),
                                          RenderTestScene::Probes[0].point, {540, 960});
    ASSERT_TRUE(at.has_value());
    EXPECT_FALSE(RenderChecks::LooksLike(image.At(static_cast<int>(at->x), static_cast<int>(at->y)),
                                         RenderTestScene::Red));
}

INSTANTIATE_TEST_SUITE_P(Dialects, HeadlessRender,
                         ::testing::Values(Dialect{"gl33", false, "4."},
                                           Dialect{"gles30", true, "OpenGL ES 3"}),
                         [](const auto& param) { return std::string(param.param.name); });

// Desktop GL averages the samples with its own program, ES 3.0 resolves
// them with a blit: both give the same frame, edges included (one step of a
// channel apart at most, for the dialects' float precision).
class ResolveAgreement : public EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(ResolveAgreement, DesktopAndEsFramesMatchPixelForPixel) {
    RenderTestScene::Build(Engine::SceneManager::ActiveScene());
    Engine::Rendering::SetFallbackCamera(RenderTestScene::Camera());
    // The scene advances once, before either dialect opens, so both draw the same state and any
    // difference comes from the rendering.
    Frames(1);
    Engine::Render::Image frames[2];
    for (const bool es : {false, true}) {
        ASSERT_TRUE(Engine::Rendering::Open({.backend = Engine::RenderBackend::Headless,
                                             .width = 270,
                                             .height = 480,
                                             .samples = GetParam(),
                                             .openGlEs = es}));
        ASSERT_TRUE(Engine::Rendering::DrawNow());
        // Desktop GL goes first into slot 0 and ES into slot 1. The frame is copied out before the
        // next Open starts the other dialect.
        frames[es ? 1 : 0] = Engine::Rendering::ReadFrame();
    }
    // The loop below indexes both frames by the first one's size, so unequal sizes must stop the
    // test here.
    ASSERT_EQ(frames[0].pixels.size(), frames[1].pixels.size());
    int apart = 0, worst = 0;
    for (std::size_t i = 0; i < frames[0].pixels.size(); ++i) {
        const int d = std::abs(frames[0].pixels[i] - frames[1].pixels[i]);
        // Channel values of 200 and 201 give d = 1 and pass, while 200 and 202 give d = 2 and
        // count as apart.
        apart += d > 1;
        worst = std::max(worst, d);
    }
    EXPECT_EQ(apart, 0) << "the largest difference is " << worst;
    RenderChecks::ExpectTestScene(frames[0]);
}

// The sample count becomes the test's suffix: x0, x2 or x4.
INSTANTIATE_TEST_SUITE_P(Samples, ResolveAgreement, ::testing::Values(0, 2, 4),
                         [](const auto& param) { return "x" + std::to_string(param.param); });

class RenderBackends : public EngineTest {};

TEST_F(RenderBackends, NoneIsTheDefaultAndDrawsNothing) {
    EXPECT_EQ(Engine::Rendering::Backend(), Engine::RenderBackend::None);
    Frames(2);
    EXPECT_FALSE(Engine::Rendering::DrawNow());
    EXPECT_TRUE(Engine::Rendering::ReadFrame().Empty());
    std::string error;
    // The failure must come from there being no frame, as the message checked next proves, and not
    // from the path.
    EXPECT_FALSE(Engine::Rendering::WriteFramePng("/nonexistent/never.png", error));
    EXPECT_EQ(error, "no frame was drawn");
}

TEST_F(RenderBackends, RefusesImpossibleSizes) {
    EXPECT_FALSE(Engine::Rendering::Open(
        {.backend = Engine::RenderBackend::Headless, .width = 0, .height = 960}));
    // A refused Open leaves the backend as it was, and the reason is logged exactly once.
    EXPECT_EQ(Engine::Rendering::Backend(), Engine::RenderBackend::None);
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Error, "Cannot render at 0 x 960 pixels"), 1);
}

// The faces of closed meshes turned away from the camera are left out only
// where nothing could show them: a red box, 4 units wide, around a blue
// ball, seen by a camera looking along +Z.
class HiddenFaces : public EngineTest {
protected:
    // Puts a red box centred on z = 4 and a blue ball into the scene, then returns the colour in
    // the middle of a 90 x 160 frame, pixel (45, 80). The identity rotation looks along +Z, so
    // that pixel shows what lies straight ahead of the camera. The checks inside are EXPECT
    // because gtest's ASSERT macros can only return from void functions.
    Engine::Color4 CentreSeenFrom(Engine::Vec3 camera, Engine::Vec3 boxScale, Engine::Vec3 ball) {
        auto& scene = Engine::SceneManager::ActiveScene();
        RenderTestScene::AddMesh(scene, "Box", Engine::MeshKind::Box, {0, 0, 4}, boxScale,
                                 RenderTestScene::Red);
        RenderTestScene::AddMesh(scene, "Ball", Engine::MeshKind::Sphere, ball, {1, 1, 1},
                                 RenderTestScene::Blue);
        Engine::CameraView view;
        view.position = camera;
        view.rotation = Engine::Quat::Identity();
        Engine::Rendering::SetFallbackCamera(view);
        EXPECT_TRUE(Engine::Rendering::Open(
            {.backend = Engine::RenderBackend::Headless, .width = 90, .height = 160}));
        Frames(1);
        EXPECT_TRUE(Engine::Rendering::DrawNow());
        const auto image = Engine::Rendering::ReadFrame();
        return image.At(image.width / 2, image.height / 2);
    }
};

// A scale of -4 on one axis mirrors the box and reverses the winding of its triangles. If faces
// were left out by the unmirrored winding, the near wall at z = 2 would go missing and the blue
// ball at the centre would show through.
TEST_F(HiddenFaces, AMirroredBoxStillHidesWhatIsInIt) {
    const Engine::Color4 seen = CentreSeenFrom({0, 0, -4}, {-4, 4, 4}, {0, 0, 4});
    EXPECT_TRUE(RenderChecks::LooksLike(seen, RenderTestScene::Red))
        << seen.r << " " << seen.g << " " << seen.b;
}

// The box spans z = 2 to 6, so a camera at z = 3 sees the far wall from its inner side, a face
// turned away from it. The ball is raised to y = 1.4 and reaches down only to 0.9, clear of the
// centre pixel, so red can only come from the wall.
TEST_F(HiddenFaces, FromInsideABoxItsWallShows) {
    const Engine::Color4 seen = CentreSeenFrom({0, 0, 3}, {4, 4, 4}, {0, 1.4f, 4});
    EXPECT_TRUE(RenderChecks::LooksLike(seen, RenderTestScene::Red))
        << seen.r << " " << seen.g << " " << seen.b;
}

// The camera is 0.02 in front of the near wall, which the near plane cuts away. The far wall at z
// = 6 must then be drawn although it is turned away, even though the camera itself is outside the
// box.
TEST_F(HiddenFaces, ANearPlaneCuttingIntoABoxShowsItsFarWall) {
    // Outside the near wall (at z = 2), closer to it than the near plane.
    const Engine::Color4 seen = CentreSeenFrom({0, 0, 1.98f}, {4, 4, 4}, {0, 1.4f, 4});
    EXPECT_TRUE(RenderChecks::LooksLike(seen, RenderTestScene::Red))
        << seen.r << " " << seen.g << " " << seen.b;
}

}  // namespace

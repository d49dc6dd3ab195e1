// The demo's authored scene, loaded from assets/demo/ and rendered headless.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/demo/demo_assets.hpp"
#include "app/demo/demo_gripper.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/data/resources.hpp"
#include "engine/presentation/particle_system.hpp"
#include "engine/presentation/ui_text.hpp"
#include "engine/render/camera_view.hpp"
#include "engine/render/rendering.hpp"
#include "engine/runtime/input.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/engine_fixture.hpp"

using namespace Engine;

namespace {

// Compares channel by channel, the limit itself included, and ignores alpha.
bool Near(Color4 a, Color4 b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

// The dominant channels are the expected colour's (lighting changes the rest).
bool SameHue(Color4 actual, Color4 expected) {
    // For each pair of channels where the expected colour leads by more than 0.3, the actual one
    // must lead by at least 0.15. For 0xFF5E8C, about 1.0, 0.37 and 0.55, red must lead green and
    // blue, while blue's lead of 0.18 over green is not checked. An expected grey would accept
    // anything.
    const float e[3] = {expected.r, expected.g, expected.b};
    const float a[3] = {actual.r, actual.g, actual.b};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (e[i] - e[j] > 0.3f && a[i] - a[j] < 0.15f) {
                return false;
            }
        }
    }
    return true;
}

// Splits 0xRRGGBB into channels from 0 to 1, with alpha fixed at 1; 0xFF5050 gives red 1.0 and
// about 0.31 for the others.
constexpr Color4 Hex(unsigned rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1};
}

class DemoScene : public EngineTest {
protected:
    // The order counts: the assets root must be set before the scene is loaded from it, and the
    // runtime started before that, so that the button finds its operation. The old root is kept
    // because the setting is shared by the whole process.
    void SetUp() override {
        previousRoot = Resources::Root();
        const auto root = Demo::FindAssets(CLAW_SOURCE_DIR "/assets", {});
        Resources::SetRoot(root);
        runtime->SetPointerSource(pointer);
        runtime->Start();  // the start-up hooks bind the button's operation
        ASSERT_TRUE(Rendering::Open({.backend = RenderBackend::Headless}));
        Scene& scene = SceneManager::LoadScene(Demo::ScenePath);
        for (SceneObject* object : scene.RootObjects()) {
            if (object->Name() == "Gripper") {
                gripper = object->GetComponent<Demo::DemoGripper>();
            }
        }
        ASSERT_NE(gripper, nullptr);
        gripper->autoDiveEvery = 0.0f;  // only when told to
    }
    // The base class cleans up while the demo's root is still in place; only then does the old
    // root return for the tests that follow.
    void TearDown() override {
        EngineTest::TearDown();
        Resources::SetRoot(previousRoot);
    }
    Render::Image Draw() {
        EXPECT_TRUE(Rendering::DrawNow());
        return Rendering::ReadFrame();
    }
    // Projects through the current view, so the image must come from the latest Draw. A point that
    // cannot be projected fails the test and yields a default colour, as ASSERT cannot be used in
    // a function that returns a value.
    Color4 AtWorld(const Render::Image& image, Vec3 point) {
        const auto at =
            WorldToScreen(Rendering::CurrentView(), point,
                          {static_cast<float>(image.width), static_cast<float>(image.height)});
        EXPECT_TRUE(at.has_value());
        return at ? image.At(static_cast<int>(at->x), static_cast<int>(at->y)) : Color4{};
    }
    // Searches the full width, from row y0 up to but not including y1.
    static int CountNear(const Render::Image& image, Color4 color, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < image.width; ++x) {
                n += Near(image.At(x, y), color, 0.03f) ? 1 : 0;
            }
        }
        return n;
    }

    std::filesystem::path previousRoot;
    std::shared_ptr<ManualPointer> pointer = std::make_shared<ManualPointer>();
    Demo::DemoGripper* gripper = nullptr;
};

TEST_F(DemoScene, ShowsTheMachineToysAndUiWhereExpected) {
    Frames(2);
    const auto image = Draw();
    // The pixel positions below are fixed for this width, so another size ends the test here.
    ASSERT_EQ(image.width, 540);
    EXPECT_EQ(Errors(), 0);
    // Through the overview camera.
    EXPECT_FLOAT_EQ(Rendering::CurrentView().fieldOfView, 48.0f);
    EXPECT_TRUE(SameHue(AtWorld(image, {-1.2f, 1.0f, -1.3f}), Hex(0xFF5E8C))) << "cabinet";
    EXPECT_TRUE(SameHue(AtWorld(image, {1.45f, 1.70f, -1.1f}), Hex(0x64C4F0))) << "pit";
    EXPECT_TRUE(SameHue(AtWorld(image, {-1.0f, 1.95f, 0.0f}), Hex(0xFF5050))) << "red ball";
    EXPECT_TRUE(SameHue(AtWorld(image, {0.6f, 1.9f, -0.85f}), Hex(0x3CAAFF))) << "blue ball";
    // The UI, which has no lighting: exact colours.
    EXPECT_TRUE(Near(image.At(160, 832), Hex(0x5ADC78), 0.02f)) << "the button's face";
    EXPECT_TRUE(Near(image.At(270, 878), Hex(0x289650), 0.02f)) << "the button's edge";
    // Text is checked by counting pixels in a band of rows, since a single point could miss a thin
    // stroke.
    EXPECT_GT(CountNear(image, Hex(0xEB3C78), 60, 150), 300) << "the title's outline";
    EXPECT_GT(CountNear(image, Hex(0xFFFFFF), 60, 150), 1000) << "the title";
    EXPECT_GT(CountNear(image, Hex(0xFFFFFF), 800, 860), 300) << "the button's label";
}

TEST_F(DemoScene, TheGrabButtonDivesGrabsAndThrowsConfetti) {
    Frames(2);
    auto* confetti = gripper->confetti.Get();
    ASSERT_NE(confetti, nullptr);
    auto* coins = gripper->coins.Get();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->text, "\u2605 120");

    pointer->Press({150, 830});  // on the button, off its label
    // A frame runs between press and release so that the game sees the two as separate steps.
    Frames(1);
    pointer->Release();
    Frames(1);
    ASSERT_TRUE(gripper->IsDiving());
    Frames(60);  // the blend to the dive camera is done, the grab has happened
    EXPECT_FLOAT_EQ(Rendering::CurrentView().fieldOfView, 46.0f);
    EXPECT_GT(confetti->ParticleCount(), 30);
    // The grab adds ten to the 120 coins shown before the dive.
    EXPECT_EQ(coins->text, "\u2605 130");
    Frames(60);
    EXPECT_FALSE(gripper->IsDiving());
    EXPECT_EQ(Errors(), 0);
}

// The same steps as for the grab, at a point well above the button, so the position alone makes
// the difference.
TEST_F(DemoScene, APressOutsideTheButtonDoesNothing) {
    Frames(2);
    pointer->Press({270, 500});
    Frames(1);
    pointer->Release();
    Frames(1);
    EXPECT_FALSE(gripper->IsDiving());
}

}  // namespace

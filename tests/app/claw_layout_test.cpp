// The game's first level on the screens it meets, from a 4:3 tablet to a
// 20:9 phone with a notch: the camera keeps the track's width in the frame,
// and the level label stays inside the safe area. And on a rendered frame: a
// button pressed looks pressed.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/session/assets_folder.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/data/preferences.hpp"
#include "engine/data/preferences_storage.hpp"
#include "engine/data/resources.hpp"
#include "engine/presentation/screen.hpp"
#include "engine/presentation/ui_element.hpp"
#include "engine/presentation/ui_text.hpp"
#include "engine/render/rendering.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/scene/async_operation.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/feedback/button_feedback.hpp"
#include "game/menus/die_screen.hpp"
#include "game/player/player_controller.hpp"
#include "sdk/publisher_sdk.hpp"
#include "support/shipped_game.hpp"

namespace {

using Engine::Vec2;
using Engine::Vec3;

struct ScreenShape {
    const char* name;
    Vec2 size;
    Engine::Screen::Insets safe;
};

void PrintTo(const ScreenShape& shape, std::ostream* out) {
    *out << shape.name;
}

// The half width of the track with its kerbs (templates/track).
constexpr float TrackHalfWidth = 6.5f;

template <class T>
T* FindInScenes() {
    std::vector<Engine::Scene*> scenes = Engine::SceneManager::LoadedScenes();
    scenes.push_back(&Engine::SceneManager::PersistentScene());
    for (Engine::Scene* scene : scenes) {
        for (Engine::SceneObject* object : scene->Objects()) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

Engine::SceneObject* FindObject(const std::string& name) {
    std::vector<Engine::Scene*> scenes = Engine::SceneManager::LoadedScenes();
    scenes.push_back(&Engine::SceneManager::PersistentScene());
    for (Engine::Scene* scene : scenes) {
        for (Engine::SceneObject* object : scene->Objects()) {
            if (object->Name() == name) {
                return object;
            }
        }
    }
    return nullptr;
}

// The game, started once for every test here (its start-up runs once per
// process), with a pointer the tests drive and a headless renderer.
class ClawGame final : public ::testing::Environment {
public:
    void SetUp() override {
        PrepareShippedGame();
        runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{.fixedStep = 1 / 60.0f});
        runtime->SetPointerSource(pointer);
        rendering = Engine::Rendering::Open({.backend = Engine::RenderBackend::Headless});
        runtime->Start();
        runtime->RunFor(4.0);  // the splash screen, then the first level under the main menu
    }
    void TearDown() override { runtime.reset(); }

    static inline std::unique_ptr<Engine::Runtime> runtime;
    static inline std::shared_ptr<Engine::ManualPointer> pointer =
        std::make_shared<Engine::ManualPointer>();
    static inline bool rendering = false;
};
[[maybe_unused]] ::testing::Environment* const g_game =
    ::testing::AddGlobalTestEnvironment(new ClawGame);

// Each case gives the screen its shape, which the camera and the UI read as
// they lay themselves out.
class ClawLayout : public ::testing::TestWithParam<ScreenShape> {
protected:
    void SetUp() override {
        Engine::Screen::SetSize(GetParam().size);
        Engine::Screen::SetSafeInsets(GetParam().safe);
        ClawGame::runtime->Tick();
    }
};

TEST_P(ClawLayout, TheTrackKeepsItsWidthInTheFrame) {
    auto* gripper = FindInScenes<Quorvale::Game::Player::PlayerController>();
    ASSERT_NE(gripper, nullptr);
    const float runnerZ = gripper->GetTransform().Position().z;
    const Engine::CameraView view = Engine::Rendering::CurrentView();
    const Vec2 size = GetParam().size;
    int rows = 0;
    // Every row of the track from behind the claw to far ahead that shows on
    // the screen shows both of its edges.
    for (float z = runnerZ - 20.0f; z <= runnerZ + 40.0f; z += 2.0f) {
        const auto left = Engine::WorldToScreen(view, {-TrackHalfWidth, 0, z}, size);
        const auto right = Engine::WorldToScreen(view, {TrackHalfWidth, 0, z}, size);
        if (!left || !right || left->y < 0 || left->y > size.y) {
            continue;
        }
        ++rows;
        EXPECT_GE(left->x, 0.0f) << "z " << z;
        EXPECT_LE(right->x, size.x) << "z " << z;
    }
    EXPECT_GT(rows, 10) << "the track is in view";
}

TEST_P(ClawLayout, TheLevelLabelStaysInsideTheSafeArea) {
    Engine::SceneObject* label = FindObject("LevelLabel");
    ASSERT_NE(label, nullptr);
    const Engine::UiRect rect = label->GetComponent<Engine::UiElement>()->ScreenRect();
    const Engine::UiRect safe = Engine::Screen::SafeRect();
    EXPECT_GE(rect.x, safe.x);
    EXPECT_GE(rect.y, safe.y);
    EXPECT_LE(rect.x + rect.width, safe.x + safe.width);
    EXPECT_LE(rect.y + rect.height, safe.y + safe.height);
    EXPECT_GT(rect.width, 100.0f) << "and keeps a readable size";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ClawLayout,
    ::testing::Values(ScreenShape{"Tablet4x3", {768, 1024}, {}},
                      ScreenShape{"Phone16x9", {540, 960}, {}},
                      ScreenShape{"Phone20x9WithNotch", {1080, 2400}, {110, 0, 60, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

// The splash scene's texts (the title is as wide as the reference layout)
// keep inside narrow and wide screens alike.
class SplashLayout : public ::testing::TestWithParam<ScreenShape> {};

TEST_P(SplashLayout, TheSplashTextsStayOnTheScreen) {
    Engine::Screen::SetSize(GetParam().size);
    Engine::Screen::SetSafeInsets(GetParam().safe);
    Engine::AsyncOperation load =
        Engine::SceneManager::LoadSceneAsync("scenes/splash.json", Engine::LoadSceneMode::Additive);
    for (int frame = 0; frame < 10 && !load.IsDone(); ++frame) {
        ClawGame::runtime->Tick();
    }
    Engine::Scene* splash = Engine::SceneManager::FindScene("scenes/splash.json");
    ASSERT_NE(splash, nullptr);
    int texts = 0;
    const Vec2 size = GetParam().size;
    for (Engine::SceneObject* object : splash->Objects()) {
        if (object->GetComponent<Engine::UiText>() == nullptr) {
            continue;
        }
        ++texts;
        const Engine::UiRect rect = object->GetComponent<Engine::UiElement>()->ScreenRect();
        EXPECT_GE(rect.x, -0.5f) << object->Name();
        EXPECT_GE(rect.y, -0.5f) << object->Name();
        EXPECT_LE(rect.x + rect.width, size.x + 0.5f) << object->Name();
        EXPECT_LE(rect.y + rect.height, size.y + 0.5f) << object->Name();
    }
    EXPECT_GE(texts, 2) << "the title and the studio's name";
    Engine::AsyncOperation unload = Engine::SceneManager::UnloadSceneAsync(*splash);
    for (int frame = 0; frame < 10 && !unload.IsDone(); ++frame) {
        ClawGame::runtime->Tick();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SplashLayout,
                         ::testing::Values(ScreenShape{"Phone390x844", {390, 844}, {}},
                                           ScreenShape{
                                               "Phone20x9WithNotch", {1080, 2400}, {110, 0, 60, 0}},
                                           ScreenShape{"Landscape", {960, 540}, {}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ClawButtons, APressedButtonLooksPressedAndSpringsBack) {
    if (!ClawGame::rendering) {
        GTEST_SKIP() << "no headless GL context";
    }
    Engine::Runtime& runtime = *ClawGame::runtime;
    Engine::ManualPointer& pointer = *ClawGame::pointer;
    Engine::Screen::SetSafeInsets({});
    Quorvale::Game::Menus::DieScreen::Open();
    runtime.RunFor(1.0);  // the screen has come in
    auto* screen = Quorvale::Game::Menus::DieScreen::Instance();
    ASSERT_NE(screen, nullptr);
    auto* feedback =
        screen->Owner().GetComponentInChildren<Quorvale::Game::Feedback::ButtonFeedback>();
    ASSERT_NE(feedback, nullptr);
    ASSERT_TRUE(feedback->face);
    const Engine::UiRect face = feedback->face->ScreenRect();
    const auto faceColours = [&face] {
        EXPECT_TRUE(Engine::Rendering::DrawNow());
        const Engine::Render::Image image = Engine::Rendering::ReadFrame();
        std::vector<Engine::Color4> colours;
        for (float y = face.y + 4; y < face.y + face.height - 4; y += 6) {
            for (float x = face.x + 20; x < face.x + face.width - 20; x += 6) {
                colours.push_back(image.At(static_cast<int>(x), static_cast<int>(y)));
            }
        }
        return colours;
    };
    const auto up = faceColours();
    pointer.Press(face.Center());
    runtime.RunFor(0.2);
    EXPECT_TRUE(feedback->IsPressed());
    const auto down = faceColours();
    ASSERT_EQ(up.size(), down.size());
    int changed = 0;
    for (std::size_t i = 0; i < up.size(); ++i) {
        const float d = std::fabs(up[i].r - down[i].r) + std::fabs(up[i].g - down[i].g) +
                        std::fabs(up[i].b - down[i].b);
        changed += d > 0.05f;
    }
    EXPECT_GT(changed, static_cast<int>(up.size()) / 3) << changed << " of " << up.size();
    // Let go off the button: no click, and the face springs back.
    pointer.MoveTo({5, 5});
    pointer.Release();
    runtime.RunFor(1.0);
    EXPECT_FALSE(feedback->IsPressed());
    EXPECT_NEAR(feedback->face->offset.y, 0.0f, 0.05f);
}

}  // namespace

// The game's first level on the screens it meets, from a 4:3 tablet to a
// 20:9 phone with a notch: the camera keeps the track's width in the frame,
// the track reaches the screen's bottom edge, every menu's texts keep a
// margin inside the safe area, and the toy counter stays out from behind the
// main menu. And on a rendered frame: a button pressed looks pressed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/session/assets_folder.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/data/preferences.hpp"
#include "engine/data/preferences_storage.hpp"
#include "engine/data/resources.hpp"
#include "engine/presentation/canvas.hpp"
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
#include "game/menus/game_menu.hpp"
#include "game/menus/main_menu.hpp"
#include "game/menus/win_screen.hpp"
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

template <class Visit>
void ForEachObject(Visit visit) {
    std::vector<Engine::Scene*> scenes = Engine::SceneManager::LoadedScenes();
    scenes.push_back(&Engine::SceneManager::PersistentScene());
    for (Engine::Scene* scene : scenes) {
        for (Engine::SceneObject* object : scene->Objects()) {
            visit(*object);
        }
    }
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

// A text's box (texts shrink to fit theirs) keeps 10 reference units from
// the safe area's sides, and stays inside it from top to bottom.
void ExpectAMarginInsideTheSafeArea(const Engine::UiElement& element, const std::string& what) {
    constexpr float MarginUnits = 10.0f;
    const float margin = MarginUnits * element.GetCanvas()->ScaleFactor();
    const Engine::UiRect rect = element.ScreenRect();
    const Engine::UiRect safe = Engine::Screen::SafeRect();
    constexpr float Slack = 0.5f;  // rounding in the layout's pixels
    EXPECT_GE(rect.x, safe.x + margin - Slack) << what;
    EXPECT_LE(rect.x + rect.width, safe.x + safe.width - margin + Slack) << what;
    EXPECT_GE(rect.y, safe.y - Slack) << what;
    EXPECT_LE(rect.y + rect.height, safe.y + safe.height + Slack) << what;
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

TEST_P(ClawLayout, TheTrackReachesTheScreensBottomEdgeAtTheStart) {
    // The nearest end of any track piece's surface (a unit box scaled).
    float nearEnd = 1e9f;
    ForEachObject([&nearEnd](Engine::SceneObject& object) {
        if (object.Name() == "Surface") {
            const Engine::Transform& t = object.GetTransform();
            nearEnd = std::min(nearEnd, t.TransformPoint({0, 0.5f, -0.5f}).z);
        }
    });
    ASSERT_LT(nearEnd, 1e9f) << "the level has a track";
    // The camera has neither yaw nor roll: a row of the ground across the
    // track shows on one row of the screen, which must be below the bottom
    // edge (or behind the camera) for the track to fill the bottom row.
    const Vec2 size = GetParam().size;
    const auto end = Engine::WorldToScreen(Engine::Rendering::CurrentView(), {0, 0, nearEnd}, size);
    if (end) {
        EXPECT_GT(end->y, size.y) << "the track ends " << size.y - end->y
                                  << " px above the bottom edge";
    }
}

TEST_P(ClawLayout, TheToyCounterShowsOnlyWhileTheMainMenuIsHidden) {
    Engine::SceneObject* counter = FindObject("ToyCount");
    ASSERT_NE(counter, nullptr);
    auto* element = counter->GetComponent<Engine::UiElement>();
    Engine::Runtime& runtime = *ClawGame::runtime;
    Quorvale::Game::Menus::MainMenu::Open();
    runtime.Tick();
    EXPECT_FALSE(element->IsDrawn()) << "behind the main menu's title";
    Quorvale::Game::Menus::GameMenu::Open();
    runtime.Tick();
    EXPECT_TRUE(element->IsDrawn());
    EXPECT_EQ(counter->GetComponent<Engine::UiText>()->text, "0/6");
    Quorvale::Game::Menus::MainMenu::Open();
    runtime.Tick();
    EXPECT_FALSE(element->IsDrawn());
}

// Every menu, shown alone: each of its drawn texts keeps a margin inside the
// safe area.
TEST_P(ClawLayout, EveryMenusTextsKeepAMarginInsideTheSafeArea) {
    struct Shown {
        const char* menu;
        void (*open)();
    };
    const Shown menus[] = {
        {"main", &Quorvale::Game::Menus::MainMenu::Open},
        {"in-game", &Quorvale::Game::Menus::GameMenu::Open},
        {"victory", &Quorvale::Game::Menus::WinScreen::Open},
        {"defeat", &Quorvale::Game::Menus::DieScreen::Open},
    };
    for (const Shown& shown : menus) {
        shown.open();
        ClawGame::runtime->RunFor(1.0);  // the menu has slid into place
        int texts = 0;
        ForEachObject([&](Engine::SceneObject& object) {
            auto* text = object.GetComponent<Engine::UiText>();
            auto* element = object.GetComponent<Engine::UiElement>();
            if (text == nullptr || element == nullptr || !element->IsDrawn() ||
                text->text.empty()) {
                return;
            }
            ++texts;
            ExpectAMarginInsideTheSafeArea(*element, std::string(shown.menu) + " menu, " +
                                                         object.Name() + " \"" + text->text + "\"");
        });
        EXPECT_GT(texts, 0) << shown.menu << " menu shows texts";
    }
    Quorvale::Game::Menus::MainMenu::Open();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ClawLayout,
    ::testing::Values(ScreenShape{"Tablet4x3", {768, 1024}, {}},
                      ScreenShape{"Phone16x9", {540, 960}, {}},
                      ScreenShape{"Phone20x9", {360, 800}, {}},
                      ScreenShape{"Phone19_5x9", {390, 844}, {}},
                      ScreenShape{"Phone19_5x9WithNotch", {390, 844}, {47, 0, 34, 0}},
                      ScreenShape{"Phone20x9Large", {412, 915}, {}},
                      ScreenShape{"Phone20x9WithNotch", {1080, 2400}, {110, 0, 60, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

// The splash scene's texts keep inside narrow and wide screens alike.
class SplashLayout : public ::testing::TestWithParam<ScreenShape> {};

TEST_P(SplashLayout, TheSplashTextsKeepAMarginInsideTheSafeArea) {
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
    for (Engine::SceneObject* object : splash->Objects()) {
        if (object->GetComponent<Engine::UiText>() == nullptr) {
            continue;
        }
        ++texts;
        ExpectAMarginInsideTheSafeArea(*object->GetComponent<Engine::UiElement>(),
                                       "splash, " + object->Name());
    }
    EXPECT_GE(texts, 2) << "the title and the studio's name";
    Engine::AsyncOperation unload = Engine::SceneManager::UnloadSceneAsync(*splash);
    for (int frame = 0; frame < 10 && !unload.IsDone(); ++frame) {
        ClawGame::runtime->Tick();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SplashLayout,
    ::testing::Values(ScreenShape{"Phone360x800", {360, 800}, {}},
                      ScreenShape{"Phone390x844", {390, 844}, {}},
                      ScreenShape{"Phone390x844WithNotch", {390, 844}, {47, 0, 34, 0}},
                      ScreenShape{"Phone20x9WithNotch", {1080, 2400}, {110, 0, 60, 0}},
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

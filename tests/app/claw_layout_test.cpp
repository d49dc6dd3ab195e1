// The game's first level laid out on the shapes of screens it meets, from a
// 4:3 tablet to a 20:9 phone with a notch: the camera keeps the track's width
// in the frame, and the level label stays inside the safe area.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/claw/claw_session.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/data/preferences.hpp"
#include "engine/data/preferences_storage.hpp"
#include "engine/data/resources.hpp"
#include "engine/presentation/screen.hpp"
#include "engine/presentation/ui_element.hpp"
#include "engine/render/rendering.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/player/player_controller.hpp"
#include "sdk/publisher_sdk.hpp"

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

// The game is started once (its start-up runs once per process); each case
// then gives the screen its shape, which the camera and the UI read as they
// lay themselves out.
class ClawLayout : public ::testing::TestWithParam<ScreenShape> {
protected:
    static void SetUpTestSuite() {
        Engine::Log::SetConsoleEnabled(false);
        Engine::Preferences::SetStorageFactory(
            [] { return std::make_unique<Engine::MemoryPreferencesStorage>(); });
        Sdk::PublisherSdk::SetAnalyticsFile("/dev/null");
        Engine::Resources::SetRoot(Claw::FindAssets("", {}));
        Engine::SceneManager::SetBuildList(Claw::ReadBuildList());
        runtime = new Engine::Runtime(Engine::RuntimeOptions{.fixedStep = 1 / 60.0f});
        runtime->Start();
        runtime->RunFor(4.0);  // the splash screen, then the first level under the main menu
    }
    static void TearDownTestSuite() {
        delete runtime;
        runtime = nullptr;
    }
    void SetUp() override {
        Engine::Screen::SetSize(GetParam().size);
        Engine::Screen::SetSafeInsets(GetParam().safe);
        runtime->Tick();
    }

    static Engine::Runtime* runtime;
};
Engine::Runtime* ClawLayout::runtime = nullptr;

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

}  // namespace

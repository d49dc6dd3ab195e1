#include "app/web/page_hooks.hpp"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/data/preferences.hpp"
#include "engine/presentation/screen.hpp"
#include "engine/presentation/ui_element.hpp"
#include "engine/render/rendering.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/runtime/time.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/player/player_controller.hpp"

// JavaScript inside: clang-format would break its operators.
// clang-format off
// Copies Module.safeInsets (four numbers, frame pixels) into `out`; zeros
// when the page has not measured them.
EM_JS(void, claw_page_safe_insets, (float* out), {
    const insets = Module.safeInsets || [];
    for (let i = 0; i < 4; i++) {
        const value = Number(insets[i]);
        HEAPF32[(out >> 2) + i] = Number.isFinite(value) ? value : 0;
    }
});

EM_JS(void, claw_page_report_layout, (const char* json), {
    Module.layout = JSON.parse(UTF8ToString(json));
});
// clang-format on

namespace Claw::PageHooks {
namespace {
bool g_looping = false;
bool g_hidden = false;
}  // namespace

void MainLoopStarted() {
    g_looping = true;
}

void MainLoopCancelled() {
    g_looping = false;
}

void ApplySafeInsets() {
    float insets[4] = {};
    claw_page_safe_insets(insets);
    Engine::Screen::SetSafeInsets({insets[0], insets[1], insets[2], insets[3]});
}

// The layout the game shows, for the browser tests: the screen and its
// safe rect, the level label's rect, and the rows of the track ahead of the
// gripper that show on the screen, with how many show both their edges
// inside the safe rect.
std::string MeasureLayout() {
    std::vector<Engine::Scene*> scenes = Engine::SceneManager::LoadedScenes();
    scenes.push_back(&Engine::SceneManager::PersistentScene());
    const Engine::UiElement* label = nullptr;
    const Quorvale::Game::Player::PlayerController* gripper = nullptr;
    for (Engine::Scene* scene : scenes) {
        for (Engine::SceneObject* object : scene->Objects()) {
            if (object->Name() == "LevelLabel" && label == nullptr) {
                label = object->GetComponent<Engine::UiElement>();
            }
            if (gripper == nullptr) {
                gripper = object->GetComponent<Quorvale::Game::Player::PlayerController>();
            }
        }
    }
    const auto rect = [](const Engine::UiRect& r) {
        return fmt::format("[{0},{1},{2},{3}]", r.x, r.y, r.width, r.height);
    };
    const Engine::Vec2 size = Engine::Screen::Size();
    const Engine::UiRect safe = Engine::Screen::SafeRect();
    int rows = 0, inside = 0;
    if (gripper != nullptr) {
        // The track's half width with its kerbs (templates/track).
        constexpr float halfWidth = 6.5f;
        const Engine::CameraView view = Engine::Rendering::CurrentView();
        const float z0 = gripper->GetTransform().Position().z;
        for (float z = z0 - 20.0f; z <= z0 + 40.0f; z += 2.0f) {
            const auto left = Engine::WorldToScreen(view, {-halfWidth, 0, z}, size);
            const auto right = Engine::WorldToScreen(view, {halfWidth, 0, z}, size);
            if (!left || !right || left->y < safe.y || left->y > safe.y + safe.height) {
                continue;
            }
            ++rows;
            inside += left->x >= safe.x && right->x <= safe.x + safe.width ? 1 : 0;
        }
    }
    return fmt::format(
        R"({{"screen":[{0},{1}],"safe":{2},"label":{3},"trackRows":{4},"trackRowsInside":{5}}})",
        size.x, size.y, rect(safe), label != nullptr ? rect(label->ScreenRect()) : "null", rows,
        inside);
}

}  // namespace Claw::PageHooks

extern "C" {

EMSCRIPTEN_KEEPALIVE void claw_page_hidden() {
    using namespace Claw::PageHooks;
    if (g_hidden || !g_looping || !Engine::Runtime::Exists()) {
        return;
    }
    g_hidden = true;
    emscripten_pause_main_loop();
    Engine::Runtime::Current().GetClock().Pause();
    // A phone may end a hidden page without another word.
    Engine::Preferences::Save();
}

EMSCRIPTEN_KEEPALIVE void claw_page_shown() {
    using namespace Claw::PageHooks;
    if (!g_hidden) {
        return;
    }
    g_hidden = false;
    if (g_looping && Engine::Runtime::Exists()) {
        Engine::Runtime::Current().GetClock().Resume();
        emscripten_resume_main_loop();
    }
}

EMSCRIPTEN_KEEPALIVE void claw_page_measure_layout() {
    if (Engine::Runtime::Exists()) {
        claw_page_report_layout(Claw::PageHooks::MeasureLayout().c_str());
    }
}

EMSCRIPTEN_KEEPALIVE double claw_page_clock() {
    return Engine::Runtime::Exists() ? Engine::Time::Elapsed() : 0.0;
}

EMSCRIPTEN_KEEPALIVE double claw_page_real_clock() {
    return Engine::Runtime::Exists() ? Engine::Time::RealtimeSinceStartup() : 0.0;
}

}  // extern "C"

/*
 * Looks at the engine's scenes, menu stack and level loader after a frame and turns differences
 * from the previous look into callbacks and running totals. AfterFrame takes the menu first,
 * counting a level's end when the shown menu changes to the win or die screen, then the labels if
 * asked for, then the camera. The free functions read the engine afresh on a call and keep
 * nothing. GameWatcher holds the last values seen, so a callback marks a change and not a frame.
 */
#include "app/claw/game_watcher.hpp"

#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/presentation/ui_element.hpp"
#include "engine/presentation/ui_text.hpp"
#include "engine/presentation/virtual_camera.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "framework/level_management/level_name.hpp"
#include "framework/level_management/level_service_locator.hpp"
#include "framework/level_management/loaders/scene_level_loader.hpp"
#include "game/core/menu_manager.hpp"
#include "game/finish_state.hpp"
#include "game/menus/die_screen.hpp"
#include "game/menus/game_menu.hpp"
#include "game/menus/main_menu.hpp"
#include "game/menus/win_screen.hpp"

namespace Claw {

namespace {

// The persistent scene goes last, so FindFirst prefers a match in a loaded scene. The list is a
// local copy, so adding to it leaves the manager's own list alone.
std::vector<Engine::Scene*> AllScenes() {
    std::vector<Engine::Scene*> scenes = Engine::SceneManager::LoadedScenes();
    scenes.push_back(&Engine::SceneManager::PersistentScene());
    return scenes;
}

// Takes the first match in scene and object order without testing whether it is active; null when
// there is none.
template <class T>
T* FindFirst() {
    for (Engine::Scene* scene : AllScenes()) {
        for (Engine::SceneObject* object : scene->Objects()) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace

// Looks at the top of the stack alone: a hidden top menu gives none even when another menu lies
// below it.
std::optional<std::string> ShownMenuName() {
    namespace Menus = Quorvale::Game::Menus;
    auto* manager = Quorvale::Game::Core::MenuManager::Instance();
    if (manager == nullptr || manager->MenuStack().empty()) {
        return std::nullopt;
    }
    auto* top = manager->MenuStack().back().Get();
    if (top == nullptr || !top->Owner().ActiveInHierarchy()) {
        return std::nullopt;
    }
    if (dynamic_cast<Menus::MainMenu*>(top)) {
        return "MainMenu";
    }
    if (dynamic_cast<Menus::GameMenu*>(top)) {
        return "GameMenu";
    }
    if (dynamic_cast<Menus::WinScreen*>(top)) {
        return "WinScreen";
    }
    if (dynamic_cast<Menus::DieScreen*>(top)) {
        return "DieScreen";
    }
    // Other menu types share this name, so going from one of them straight to another is no change
    // for AfterFrame.
    return "Menu";
}

std::string CurrentLevelName() {
    using Quorvale::Ostrel::Common::LevelManagement::LevelServiceLocator;
    try {
        // A loader may exist before it has loaded a level; its index is then below 0 and the name
        // stays empty.
        if (auto* loader = LevelServiceLocator::Instance().ActiveLoader();
            loader != nullptr && loader->CurrentLevelIndex() >= 0) {
            return Quorvale::Ostrel::Common::Utility::Utils::GetLevelName(
                loader->CurrentLevelIndex());
        }
    } catch (const std::exception&) {
        // No locator registered: the level has no name.
    }
    return {};
}

int CountInLevel(std::string_view tag) {
    int count = 0;
    for (Engine::Scene* scene : Engine::SceneManager::LoadedScenes()) {
        for (Engine::SceneObject* object : scene->Objects()) {
            // The condition adds 0 or 1: three objects with the tag, one of them inactive, add 2.
            count += object->ActiveInHierarchy() && object->CompareTag(tag);
        }
    }
    return count;
}

// Counts the children of the basket's transform, so a toy counts once it is parented there. No
// FinishState and an unset basket both give 0.
int ToysInBasket() {
    if (auto* finish = FindFirst<Quorvale::Game::FinishState>()) {
        if (Engine::SceneObject* basket = finish->toyBasket.Get()) {
            return basket->GetTransform().ChildCount();
        }
    }
    return 0;
}

std::optional<long long> LevelSceneObjectCount() {
    using Quorvale::Ostrel::Common::LevelManagement::LevelServiceLocator;
    using Quorvale::Ostrel::Common::LevelManagement::Loaders::SceneLevelLoader;
    Engine::Scene* scene = nullptr;
    try {
        // The cast gives null for a missing loader as well as for one of another type, and both
        // end as none below.
        if (auto* loader =
                dynamic_cast<SceneLevelLoader*>(LevelServiceLocator::Instance().ActiveLoader())) {
            scene = loader->CurrentLevelRuntime().Scene();
        }
    } catch (const std::exception&) {
        // No locator registered: there is no level.
    }
    if (scene == nullptr) {
        return std::nullopt;
    }
    long long count = 0;
    for (Engine::SceneObject* object : scene->Objects()) {
        // An object counts for itself and for its components: one with three components adds 4.
        count += 1 + static_cast<long long>(object->Components().size());
    }
    return count;
}

void GameWatcher::AfterFrame() {
    std::optional<std::string> menu = ShownMenuName();
    // _menu starts as none, so without _menuKnown a first frame with no menu would go unreported.
    if (!_menuKnown || menu != _menu) {
        _menuKnown = true;
        _menu = menu;
        if (onMenu) {
            onMenu(menu);
        }
        // Being inside the change test, this counts a screen once however many frames it stays
        // open.
        if (menu == "WinScreen" || menu == "DieScreen") {
            // The level and basket are read on the frame the screen is first seen. The totals are
            // raised before onLevelEnd runs, so the callback can read them with this level
            // included.
            LevelEnd end{CurrentLevelName(), menu == "WinScreen", ToysInBasket()};
            (end.won ? _won : _lost)++;
            _toys += end.toys;
            if (onLevelEnd) {
                onLevelEnd(end);
            }
        }
    }
    if (watchUiTexts) {
        WatchUiTexts();
    }
    WatchCamera();
}

void GameWatcher::WatchUiTexts() {
    for (Engine::Scene* scene : AllScenes()) {
        for (Engine::SceneObject* object : scene->Objects()) {
            auto* label = object->GetComponent<Engine::UiText>();
            if (label == nullptr) {
                continue;
            }
            auto* element = object->GetComponent<Engine::UiElement>();
            // A label without a UiElement is judged by its own active state alone.
            const bool visible =
                label->IsActiveAndEnabled() && (element == nullptr || element->IsDrawn());
            if (!visible) {
                // A hidden label keeps its entry, so showing it again with the same text reports
                // nothing.
                continue;
            }
            // A label's first text counts as a change unless it shows nothing.
            auto [at, added] = _texts.try_emplace(object->InstanceId());
            WatchedLabel& watched = at->second;
            if (added) {
                // Set when the entry is made; the clean-up at the end uses this reference to tell
                // that the object is gone.
                watched.object = Engine::Ref<Engine::SceneObject>(object);
            }
            if (watched.text != label->text) {
                watched.text = label->text;
                if (onUiText) {
                    onUiText(object->Name(), label->text);
                }
            }
        }
    }
    // Instance ids are never reused: a destroyed label's entry is never read again.
    std::erase_if(_texts, [](const auto& entry) { return !entry.second.object; });
}

void GameWatcher::WatchCamera() {
    // The scenes are searched only while no live brain is held, that is at first and after the
    // held one is destroyed.
    if (!_brain) {
        _brain = Engine::Ref<Engine::CameraBrain>(FindFirst<Engine::CameraBrain>());
    }
    Engine::CameraBrain* brain = _brain.Get();
    Engine::VirtualCamera* live = brain != nullptr ? brain->ActiveVirtualCamera() : nullptr;
    const std::string name = live != nullptr ? live->Owner().Name() : std::string();
    // Losing the live camera is stored as an empty name but not reported. Camera A, then none,
    // then A again therefore calls onCamera twice.
    if (name != _camera) {
        _camera = name;
        if (onCamera && !name.empty()) {
            onCamera(name);
        }
    }
}

}  // namespace Claw

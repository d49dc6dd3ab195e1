/*
 * Answers questions about the running game by looking through its live state: the menu stack, the
 * active level loader and the objects of the scenes. Component searches share one template that
 * walks the loaded scenes and then the persistent one, while the level counts leave the persistent
 * scene out. A missing manager, loader or object yields null, zero, an empty name or no value
 * instead of an error. The pointers returned are not owned by the caller.
 */
#include "app/session/game_queries.hpp"

#include <typeinfo>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/presentation/camera_brain.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "framework/level_management/level_name.hpp"
#include "framework/level_management/level_service_locator.hpp"
#include "framework/level_management/loaders/scene_level_loader.hpp"
#include "framework/utility/type_name.hpp"
#include "game/core/menu.hpp"
#include "game/core/menu_manager.hpp"
#include "game/finish_state.hpp"

namespace Claw {

std::vector<Engine::Scene*> ScenesInPlay() {
    std::vector<Engine::Scene*> scenes = Engine::SceneManager::LoadedScenes();
    scenes.push_back(&Engine::SceneManager::PersistentScene());
    return scenes;
}

namespace {

// The scenes in play, each scene's objects in turn, into lists kept from
// search to search (per thread, as a runtime is), so that a search made
// every frame allocates nothing.
template <class T>
T* FindFirst() {
    thread_local std::vector<Engine::Scene*> scenes;
    thread_local std::vector<Engine::SceneObject*> objects;
    Engine::SceneManager::LoadedScenesInto(scenes);
    // The persistent scene goes last, so a component in a loaded scene is found before one of the
    // same type here.
    scenes.push_back(&Engine::SceneManager::PersistentScene());
    for (Engine::Scene* scene : scenes) {
        scene->ObjectsInto(objects);
        for (Engine::SceneObject* object : objects) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace

// The typeid of a reference to a polymorphic object gives its dynamic type, so the name is that of
// the concrete menu and not of the base.
std::string MenuName(const Quorvale::Game::Core::Menu<void>& menu) {
    return Quorvale::Ostrel::Common::Utility::Extensions::GetFormattedName(typeid(menu));
}

Quorvale::Game::Core::Menu<void>* ShownMenu() {
    auto* manager = Quorvale::Game::Core::MenuManager::Instance();
    if (manager == nullptr || manager->MenuStack().empty()) {
        return nullptr;
    }
    // The back of the stack is its top. The entry can be null while still on the stack, and a menu
    // whose owner is inactive counts as not shown. Menus further down are not tried in its place.
    auto* top = manager->MenuStack().back().Get();
    if (top == nullptr || !top->Owner().ActiveInHierarchy()) {
        return nullptr;
    }
    return top;
}

std::optional<MenuOnTop> FindShownMenu() {
    if (const auto* top = ShownMenu()) {
        return MenuOnTop{MenuName(*top), top->Outcome()};
    }
    return std::nullopt;
}

std::vector<std::string> MenuStackNames() {
    std::vector<std::string> names;
    if (auto* manager = Quorvale::Game::Core::MenuManager::Instance()) {
        for (const auto& entry : manager->MenuStack()) {
            // A destroyed menu keeps its position in the list, so the names still line up with the
            // stack's entries.
            names.push_back(entry ? MenuName(*entry.Get()) : "(destroyed)");
        }
    }
    return names;
}

std::string CurrentLevelName() {
    using Quorvale::Ostrel::Common::LevelManagement::LevelServiceLocator;
    try {
        // A negative index means no level is current, and the name is then empty, as it is without
        // a loader.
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
            // The bool adds 0 or 1, so an object with the tag under an inactive parent adds
            // nothing.
            count += object->ActiveInHierarchy() && object->CompareTag(tag);
        }
    }
    return count;
}

int ToysInBasket() {
    // The first FinishState found decides. If its basket reference is null the answer is 0, and no
    // other FinishState is tried. The score is the number of direct children of the basket's
    // transform, so it follows toys being added or taken out.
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
        // The cast gives null both for no loader and for a loader of another kind; either way
        // there is no level scene to count, and the result is no value rather than 0.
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
        // An object counts as one plus its components: two objects with 3 and 1 components give 4
        // + 2 = 6.
        count += 1 + static_cast<long long>(object->Components().size());
    }
    return count;
}

Engine::CameraBrain* FindCameraBrain() {
    // Without a brain anywhere there is nothing to find: the splash's and
    // menus' frames then build no scene lists to look through.
    return Engine::CameraBrain::Count() > 0 ? FindFirst<Engine::CameraBrain>() : nullptr;
}

}  // namespace Claw

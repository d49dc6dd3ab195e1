/*
 * Turns saved files into a level reload, driven by FrameEnded. A poll compares a fresh Scan with
 * `_stamps` and queues the differences in `_pending`; once the loader is idle, TryReload keeps the
 * files the level uses, reloads and checks them, and starts the level's reload. A later FrameEnded
 * finds the loader done and reports, with `_loadCompleted`, set by EventEmitted in between,
 * telling success from failure. A failed check fills `_error`, which the overlay draws.
 */
#include "app/tools/live_reload.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "app/session/game_queries.hpp"
#include "app/session/game_session.hpp"
#include "engine/data/asset_reload.hpp"
#include "engine/data/resources.hpp"
#include "engine/render/material.hpp"
#include "engine/render/rendering.hpp"
#include "engine/runtime/log.hpp"
#include "engine/scene/object_template.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "framework/level_management/events/level_load_completed_event.hpp"
#include "framework/level_management/level_service_locator.hpp"
#include "game/core/menu_manager.hpp"
#include "game/menus/main_menu.hpp"

namespace Claw {

namespace fs = std::filesystem;

namespace {

// How often the files are looked at, by the wall clock.
constexpr auto PollInterval = std::chrono::milliseconds(200);

Quorvale::Ostrel::Common::LevelManagement::Loaders::ILevelLoader* Loader() {
    using Quorvale::Ostrel::Common::LevelManagement::LevelServiceLocator;
    try {
        return LevelServiceLocator::Instance().ActiveLoader();
    } catch (const std::exception&) {
        return nullptr;  // no locator registered
    }
}

// The loaded level scenes: every loaded scene but the splash and the game scene.
std::vector<std::string> LevelScenes() {
    const auto& buildList = Engine::SceneManager::BuildList();
    // The first two build list entries are the scenes left out. The minimum keeps the end inside a
    // shorter list: with one entry the range holds just that one.
    const auto fixedEnd = buildList.begin() + std::min<std::ptrdiff_t>(2, buildList.size());
    std::vector<std::string> paths;
    for (Engine::Scene* scene : Engine::SceneManager::LoadedScenes()) {
        const std::string& path = scene->Path();
        if (!path.empty() && std::find(buildList.begin(), fixedEnd, path) == fixedEnd) {
            paths.push_back(path);
        }
    }
    return paths;
}

// Wall-clock nanoseconds since the epoch, the scale of the files' modification times, so the two
// can be subtracted. The steady clock used for polling has no such common base.
std::int64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::string Join(const std::vector<std::string>& files) {
    std::string out;
    for (const std::string& file : files) {
        out += (out.empty() ? "" : ", ") + file;
    }
    return out;
}

// True only when the main menu is on top of the stack and also active; lying under another menu
// does not count. The stack is tested for emptiness before its last element is read.
bool MainMenuShown() {
    using Quorvale::Game::Core::Menu;
    using Quorvale::Game::Core::MenuManager;
    auto* main = Quorvale::Game::Menus::MainMenu::Instance();
    auto* manager = MenuManager::Instance();
    return main != nullptr && manager != nullptr && !manager->MenuStack().empty() &&
           manager->MenuStack().back().Get() == static_cast<Menu<void>*>(main) &&
           main->Owner().ActiveInHierarchy();
}

// The message of a file that cannot be reloaded, in a band at the top.
void DrawReloadError(Engine::Render::UiBatch& ui, const Engine::Render::FontAtlas& font,
                     Engine::Vec2 screen, const std::string& message) {
    const float margin = screen.x * 0.03f;
    Engine::Render::TextLayoutOptions layout;
    layout.size = std::max(12.0f, screen.x * 0.032f);
    // On a screen 540 wide the margin is 16.2 and the text size 17.28, which gives a band 507.6
    // wide and 120.96 high. Below a width of 375 the text stays at 12.
    const Engine::Render::ScreenRect box{margin, margin, screen.x - 2 * margin, layout.size * 7.0f};
    ui.AddRect(box, Engine::Color4{0.45f, 0.0f, 0.05f, 0.88f}, layout.size * 0.4f);
    const Engine::Render::ScreenRect text{box.x + margin, box.y + margin * 0.6f,
                                          box.width - 2 * margin, box.height - margin};
    ui.AddText(font, "The level did not reload: " + message, text, layout, {});
}

}  // namespace

void LiveReload::SessionStarting(GameSession& session) {
    // The baseline of the first poll; without it every file would count as new and be queued.
    _stamps = Scan();
    _lastPoll = std::chrono::steady_clock::now();
    if (session.Platform().Draws()) {
        _overlay = true;
        // The callback holds `this`, so it must be taken off before the object goes. It reads
        // `_error` at each draw, so setting or clearing that string is enough to show or hide the
        // band.
        Engine::Rendering::SetOverlay([this](Engine::Render::UiBatch& ui,
                                             const Engine::Render::FontAtlas& font,
                                             Engine::Vec2 screen) {
            if (!_error.empty()) {
                DrawReloadError(ui, font, screen, _error);
            }
        });
    }
}

LiveReload::~LiveReload() {
    SessionClosing({});
}

void LiveReload::SessionClosing(const SessionResult& /*result*/) {
    // The flag lets this run twice, at the session's end and from the destructor, and leaves the
    // renderer's overlay alone when none was set here.
    if (_overlay) {
        Engine::Rendering::SetOverlay(nullptr);
        _overlay = false;
    }
}

void LiveReload::EventEmitted(const EmittedEvent& event) {
    if (event.Is<Quorvale::Ostrel::Common::LevelManagement::Events::LevelLoadCompletedEvent>()) {
        _loadCompleted = true;
    }
}

void LiveReload::Report(const std::vector<std::string>& files, const std::string& problem,
                        double sinceSave) {
    if (!problem.empty()) {
        _trace.Write("reload", {{"files", files}, {"error", problem}});
        return;
    }
    const int toys = CountInLevel("Toy"), obstacles = CountInLevel("Obstacle");
    Engine::Log::Notice(
        fmt::format("Live reload: {0} in place {1:.3f} s after the save, with {2} toys and "
                    "{3} obstacles.",
                    CurrentLevelName(), sinceSave, toys, obstacles));
    _trace.Write("reload", {{"files", files},
                            {"level", CurrentLevelName()},
                            {"toys", toys},
                            {"obstacles", obstacles}});
}

// Keys are paths relative to the assets root with forward slashes, the form compared with scene
// paths. An entry that cannot be read or is not a regular file is skipped, and an error in the
// walk ends it with what was found so far.
std::map<std::string, LiveReload::Stamp> LiveReload::Scan() const {
    std::map<std::string, Stamp> stamps;
    const fs::path& root = Engine::Resources::Root();
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        struct stat info {};
        if (it->path().extension() != ".json" || ::stat(it->path().c_str(), &info) != 0 ||
            !S_ISREG(info.st_mode)) {
            continue;
        }
        stamps[it->path().lexically_relative(root).generic_string()] = {
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<std::uintmax_t>(info.st_size)};
    }
    return stamps;
}

void LiveReload::FrameEnded(long long /*frame*/) {
    auto* loader = Loader();
    // Polling rests while the reload runs. `_stamps` keeps its older state meanwhile, so a save
    // made during the reload is found by the next poll.
    if (_reloading) {
        if (loader != nullptr && loader->IsLoading()) {
            return;
        }
        _reloading = false;
        Report(_reloadFiles,
               _loadCompleted ? "" : "the level loader ended the reload half-way (see the log)",
               static_cast<double>(NowNs() - _newestSaveNs) * 1e-9);
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - _lastPoll >= PollInterval) {
        _lastPoll = now;
        std::map<std::string, Stamp> current = Scan();
        for (const auto& [path, stamp] : current) {
            auto before = _stamps.find(path);
            // A change of either time or size counts. A path already waiting is not queued twice,
            // but its newer time still moves `_newestSaveNs` forward.
            if (before == _stamps.end() || !(before->second == stamp)) {
                if (std::find(_pending.begin(), _pending.end(), path) == _pending.end()) {
                    _pending.push_back(path);
                }
                _newestSaveNs = std::max(_newestSaveNs, stamp.modifiedNs);
            }
        }
        // The second pass finds paths that were in the old scan and are gone from the new one.
        // They have no modification time left, so the present moment stands in for it.
        for (const auto& [path, stamp] : _stamps) {
            if (current.count(path) == 0 &&
                std::find(_pending.begin(), _pending.end(), path) == _pending.end()) {
                _pending.push_back(path);  // removed: the check names what is missing
                _newestSaveNs = std::max(_newestSaveNs, NowNs());
            }
        }
        _stamps = std::move(current);
    }
    // Tested on every frame, not only after a poll, so changes that waited for a load are tried as
    // soon as it ends.
    if (!_pending.empty() && loader != nullptr && !loader->IsLoading()) {
        TryReload();
    }
}

std::vector<std::string> LiveReload::UsedByLevel(const std::vector<std::string>& changed) const {
    const std::vector<std::string> scenes = LevelScenes();
    std::vector<std::string> used;
    for (const std::string& path : changed) {
        bool uses = std::find(scenes.begin(), scenes.end(), path) != scenes.end();
        // Asking IsLoaded first keeps a file the game has not loaded from being loaded just to
        // learn its type.
        if (!uses && Engine::Resources::IsLoaded(path)) {
            Engine::Asset& asset = Engine::Resources::LoadAsset(path);
            uses = dynamic_cast<Engine::ObjectTemplate*>(&asset) != nullptr ||
                   dynamic_cast<Engine::Material*>(&asset) != nullptr;
        }
        if (uses) {
            used.push_back(path);
        }
    }
    return used;
}

void LiveReload::TryReload() {
    const std::vector<std::string> changed = std::move(_pending);
    // A moved-from vector has no specified content, so it is emptied explicitly before new paths
    // are queued.
    _pending.clear();
    const std::vector<std::string> used = UsedByLevel(changed);
    if (used.empty()) {
        Engine::Log::Notice(fmt::format(
            "Live reload: {0} changed; the running level does not use it.", Join(changed)));
        return;
    }
    try {
        const std::vector<std::string> scenes = LevelScenes();
        for (const std::string& path : used) {
            if (std::find(scenes.begin(), scenes.end(), path) == scenes.end()) {
                Engine::Resources::Reload(path);
            }
        }
        // Every loaded level scene is checked, also one whose own file did not change, and only
        // after the changed assets were reloaded. An exception here or above returns before the
        // level's reload is started.
        for (const std::string& scene : scenes) {
            Engine::Resources::CheckScene(scene);
        }
    } catch (const std::exception& e) {
        _error = e.what();
        Engine::Log::Warning(fmt::format(
            "Live reload: {0}. The level goes on as it was until the file is fixed.", _error));
        Report(used, _error, 0.0);
        return;
    }
    // Reached only when all checks passed. A batch that the level does not use returns earlier and
    // leaves a shown message standing.
    _error.clear();
    Engine::Log::Info(
        fmt::format("Live reload: {0} changed; reloading {1}.", Join(used), CurrentLevelName()));
    _reloadFiles = used;
    // Reset before the reload starts, so that a completion event emitted from within the call is
    // not wiped out.
    _loadCompleted = false;
    _reloading = true;
    // The loader is not tested for null because FrameEnded calls this method only after finding
    // one that is idle.
    Loader()->ReloadCurrentLevel();
    if (!MainMenuShown()) {
        Quorvale::Game::Menus::MainMenu::Open();
    }
}

}  // namespace Claw

/*
 * Polls the JSON files under the resource root, collects the paths whose stamp changed, and
 * restarts the running level when it uses one of them. AfterFrame drives this in a fixed order:
 * finish a reload under way, scan if the interval has passed, then start a reload if paths are
 * pending and the loader is idle. TryReload refreshes and checks the data before it asks the
 * loader for anything, so an error there ends the attempt with the level still running.
 * LevelLoadCompleted has to be called during a reload for it to be reported as a success.
 */
#include "app/claw/live_reload.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "app/claw/game_watcher.hpp"
#include "engine/data/asset_reload.hpp"
#include "engine/data/resources.hpp"
#include "engine/render/material.hpp"
#include "engine/runtime/log.hpp"
#include "engine/scene/object_template.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "framework/level_management/level_service_locator.hpp"
#include "game/menus/main_menu.hpp"

namespace Claw {

namespace fs = std::filesystem;

namespace {

// How often the files are looked at, by the wall clock.
constexpr auto PollInterval = std::chrono::milliseconds(200);

// Gives null both without a locator and without an active loader, so callers need one test for the
// two.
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
    // The first two build list entries are the fixed scenes; the minimum keeps the iterator inside
    // a list with fewer than two.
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

// Uses the real-time clock because file modification times are on it; a steady clock value could
// not be subtracted from them.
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

}  // namespace

// The scan made here is the baseline, so files already present do not count as changes.
LiveReload::LiveReload() : _stamps(Scan()), _lastPoll(std::chrono::steady_clock::now()) {}

std::map<std::string, LiveReload::Stamp> LiveReload::Scan() const {
    std::map<std::string, Stamp> stamps;
    const fs::path& root = Engine::Resources::Root();
    std::error_code ec;
    // The error code makes a failed step end the walk instead of throwing; a root that cannot be
    // opened gives an empty map.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        struct stat info {};
        // A file deleted between the listing and this call fails the stat and is skipped.
        if (it->path().extension() != ".json" || ::stat(it->path().c_str(), &info) != 0 ||
            !S_ISREG(info.st_mode)) {
            continue;
        }
        // The key is relative to the root with forward slashes, the form compared with scene paths
        // later. The time is one number in nanoseconds: 2 s and 5 ns become 2000000005.
        stamps[it->path().lexically_relative(root).generic_string()] = {
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<std::uintmax_t>(info.st_size)};
    }
    return stamps;
}

// Only leaves a mark: TryReload clears it before a reload, and AfterFrame reads it once the loader
// is idle.
void LiveReload::LevelLoadCompleted() {
    _loadCompleted = true;
}

void LiveReload::AfterFrame() {
    auto* loader = Loader();
    if (_reloading) {
        if (loader != nullptr && loader->IsLoading()) {
            // Returning here also holds back the scan, so files saved during a reload are found by
            // the first scan after it.
            return;
        }
        _reloading = false;
        if (onReload) {
            // An empty second argument means success. The third is the seconds from the newest
            // save until now: 1500000000 ns give 1.5.
            onReload(
                _reloadFiles,
                _loadCompleted ? "" : "the level loader ended the reload half-way (see the log)",
                static_cast<double>(NowNs() - _newestSaveNs) * 1e-9);
        }
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - _lastPoll >= PollInterval) {
        _lastPoll = now;
        std::map<std::string, Stamp> current = Scan();
        for (const auto& [path, stamp] : current) {
            auto before = _stamps.find(path);
            if (before == _stamps.end() || !(before->second == stamp)) {
                // Paths can wait over several scans while the loader is busy, so a file saved
                // twice is listed once.
                if (std::find(_pending.begin(), _pending.end(), path) == _pending.end()) {
                    _pending.push_back(path);
                }
                _newestSaveNs = std::max(_newestSaveNs, stamp.modifiedNs);
            }
        }
        for (const auto& [path, stamp] : _stamps) {
            if (current.count(path) == 0 &&
                std::find(_pending.begin(), _pending.end(), path) == _pending.end()) {
                _pending.push_back(path);  // removed: the check names what is missing
                // A removed file has no modification time left, so the moment it was missed stands
                // in for it.
                _newestSaveNs = std::max(_newestSaveNs, NowNs());
            }
        }
        // The new stamps are kept whatever the reload makes of them, so a file that failed is
        // tried again only after another change.
        _stamps = std::move(current);
    }
    if (!_pending.empty() && loader != nullptr && !loader->IsLoading()) {
        TryReload();
    }
}

std::vector<std::string> LiveReload::UsedByLevel(const std::vector<std::string>& changed) const {
    const std::vector<std::string> scenes = LevelScenes();
    std::vector<std::string> used;
    for (const std::string& path : changed) {
        bool uses = std::find(scenes.begin(), scenes.end(), path) != scenes.end();
        // Asking IsLoaded first keeps this check from loading a file that nothing has needed yet.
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

// Needs an active, idle loader, which AfterFrame checks before the call.
void LiveReload::TryReload() {
    const std::vector<std::string> changed = std::move(_pending);
    // A moved-from vector has no specified content, so it is emptied explicitly.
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
            // Scenes are left out here: they are checked below and read again by the level reload.
            if (std::find(scenes.begin(), scenes.end(), path) == scenes.end()) {
                Engine::Resources::Reload(path);
            }
        }
        for (const std::string& scene : scenes) {
            Engine::Resources::CheckScene(scene);
        }
    } catch (const std::exception& e) {
        _error = e.what();
        Engine::Log::Warning(fmt::format(
            "Live reload: {0}. The level goes on as it was until the file is fixed.", _error));
        if (onReload) {
            onReload(used, _error, 0.0);
        }
        return;
    }
    _error.clear();
    Engine::Log::Info(
        fmt::format("Live reload: {0} changed; reloading {1}.", Join(used), CurrentLevelName()));
    _reloadFiles = used;
    _loadCompleted = false;
    // The flags are set before the loader is called, so a completion signalled from inside that
    // call is not wiped out.
    _reloading = true;
    Loader()->ReloadCurrentLevel();
    if (ShownMenuName() != std::optional<std::string>("MainMenu")) {
        Quorvale::Game::Menus::MainMenu::Open();
    }
}

}  // namespace Claw

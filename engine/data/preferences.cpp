/*
 * Gives access to one preferences store that opens on first use. The free functions go through
 * Store(), which finds the holder of the current runtime, or a process-wide one when there is
 * none. Changed data is saved at the end of a frame and on quitting, and the holder saves once
 * more when destroyed. Choosing another storage raises a generation number, which makes the next
 * Store() call reopen.
 */
#include "engine/data/preferences.hpp"

#include <cstdlib>

#include "engine/runtime/application.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/runtime/service_system.hpp"

namespace Engine::Preferences {

namespace {

struct Settings {
    std::function<std::unique_ptr<PreferencesStorage>()> factory;
    int generation = 0;  // bumped when the storage setting changes
};

Settings& TheSettings() {
    static Settings settings;
    return settings;
}

// A runtime service: the store opens on first use, so runtimes that never
// touch preferences never read the file.
struct Holder {
    std::unique_ptr<PreferencesStore> store;
    int generation = -1;
    // Services go after every object, so changes made in OnDestroy are kept.
    ~Holder() {
        if (store) {
            store->Save();
        }
    }
};

Holder& CurrentHolder() {
    if (Runtime::Exists()) {
        return Runtime::Current().Service<Holder>();
    }
    // Used while no runtime exists; its destructor saves at process exit.
    static Holder processHolder;
    return processHolder;
}

void SaveIfChanged(Holder& holder) {
    if (holder.store && holder.store->IsDirty()) {
        holder.store->Save();
    }
}

[[maybe_unused]] const bool g_endOfFrame =
    RegisterServiceSystem<&SaveIfChanged>(FramePhase::EndOfFrame, 1000, "preferences");
[[maybe_unused]] const bool g_quit =
    RegisterServiceSystem<&SaveIfChanged>(FramePhase::Quit, 1000, "preferences");

}  // namespace

std::filesystem::path DefaultFilePath() {
    std::filesystem::path base;
    // A relative XDG_DATA_HOME is ignored. With HOME=/home/user the base is
    // /home/user/.local/share; with neither variable usable it stays empty, and the resulting path
    // is relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return base / Application::Name() / "prefs.json";
}

void SetFilePath(std::filesystem::path file) {
    SetStorageFactory(
        [file = std::move(file)] { return std::make_unique<FilePreferencesStorage>(file); });
}

void SetStorageFactory(std::function<std::unique_ptr<PreferencesStorage>()> factory) {
    Settings& s = TheSettings();
    // An empty factory brings back the default file. A store that is already open stays in use
    // until the next Store() call sees the new generation.
    s.factory = std::move(factory);
    s.generation++;
}

PreferencesStore& Store() {
    Holder& holder = CurrentHolder();
    const Settings& s = TheSettings();
    if (!holder.store || holder.generation != s.generation) {
        if (holder.store) {
            // Goes to the old storage before the switch, so pending changes are not dropped.
            holder.store->Save();
        }
        holder.store = std::make_unique<PreferencesStore>(
            s.factory ? s.factory() : std::make_unique<FilePreferencesStorage>(DefaultFilePath()));
        // Noted last, so if the factory throws, the next call tries again.
        holder.generation = s.generation;
    }
    return *holder.store;
}

bool HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void DeleteAll() {
    Store().DeleteAll();
}
int GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool Save() {
    return Store().Save();
}

}  // namespace Engine::Preferences

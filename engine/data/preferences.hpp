#pragma once
// The running game's preferences store, shared by everything that runs on
// the current runtime (the framework's preference entries stand on it). It
// is read on first use and written at the end of each frame in which it
// changed, and at quit. See preferences_store.hpp for the rules.
//
//   Engine::Preferences::SetFilePath(options.prefsFile);   // the game's --prefs FILE
//   Engine::Preferences::SetInt("bestScore", 12);
//   int best = Engine::Preferences::GetInt("bestScore", 0);

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/preferences_store.hpp"

namespace Engine::Preferences {

// $XDG_DATA_HOME/<name>/prefs.json, or ~/.local/share/<name>/prefs.json,
// with the application's name (Application::Name).
std::filesystem::path DefaultFilePath();
// The file of stores opened from now on (a store already open is saved and
// replaced at its next use).
void SetFilePath(std::filesystem::path file);
// Another storage (the browser's page storage, or a test double).
void SetStorageFactory(std::function<std::unique_ptr<PreferencesStorage>()> factory);

// The store of the current runtime (or of the process, without one).
PreferencesStore& Store();

bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
std::string GetString(std::string_view key, std::string_view defaultValue = {});
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
// Writes now when something changed.
bool Save();

}  // namespace Engine::Preferences

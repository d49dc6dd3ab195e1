#pragma once
// The shipped game, set up for a benchmark's or a test's runtime: the
// assets folder and its build list, the log off the console, preferences in
// memory and the SDK's reports thrown away, so that a run writes nothing of
// the player's.

#include <memory>

#include "app/session/assets_folder.hpp"
#include "app/session/build_list.hpp"
#include "engine/data/preferences.hpp"
#include "engine/data/preferences_storage.hpp"
#include "engine/data/resources.hpp"
#include "engine/runtime/log.hpp"
#include "engine/scene/scene_manager.hpp"
#include "sdk/publisher_sdk.hpp"

inline void PrepareShippedGame() {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Preferences::SetStorageFactory(
        [] { return std::make_unique<Engine::MemoryPreferencesStorage>(); });
    Sdk::PublisherSdk::SetAnalyticsFile("/dev/null");
    Engine::Resources::SetRoot(Claw::FindAssets("", {}));
    Engine::SceneManager::SetBuildList(Claw::ReadBuildList());
}

#pragma once
// What a game session is opened with. The front end fills it from its
// command line or its page; every member has a default that plays.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/session/session_game.hpp"
#include "engine/data/preferences_storage.hpp"
#include "engine/math/vec.hpp"
#include "engine/runtime/runtime.hpp"

namespace Claw {

struct SessionOptions {
    // The name folders know the game by (its preferences and caches) and
    // an untitled window shows.
    std::string applicationName = "claw";
    // What the session asks the game (session_game.hpp); the claw's when none.
    std::shared_ptr<SessionGame> game;
    // The assets folder (FindAssets), with its build list.
    std::filesystem::path assets;
    // The preferences: a file, a storage of the front end's own (the page's
    // browser storage), or, when neither is given, the runtime's default.
    std::string prefsFile;
    std::function<std::unique_ptr<Engine::PreferencesStorage>()> prefsStorage;
    // The publisher SDK's report file; empty keeps the SDK's default.
    std::string analyticsFile;
    std::optional<std::uint64_t> seed;
    // Simulated seconds per frame; without it the clock follows real time.
    std::optional<float> fixedStep;
    Engine::RuntimePlatform runtimePlatform = Engine::RuntimePlatform::LinuxPlayer;
    // The screen asked of the platform, and its safe-area insets in pixels
    // (top, right, bottom, left).
    Engine::Vec2 screen{540.0f, 960.0f};
    std::array<float, 4> safeInsets{};
    // The level index to start from, as if the ones before were won.
    std::optional<int> startLevel;
    // What drives the pointer (a bot, a timeline); the platform's own otherwise.
    std::shared_ptr<Engine::PointerSource> pointer;
    // Measures the time of each frame phase (benchmarks).
    bool timePhases = false;
};

}  // namespace Claw

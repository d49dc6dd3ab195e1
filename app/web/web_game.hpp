#pragma once
// A game on a browser page (the claw's unless told otherwise). The page
// packs the assets at /assets and the font at /fonts, and has a canvas with the id "canvas" that it
// lays out itself. StartWebGame boots the game on that canvas with the preferences in the page's
// storage and the log on the browser's console, then plays one frame per animation frame. It tells
// the page through `Module`:
//
//   Module.onFirstFrame()          the first frame is on the canvas
//   Module.onGameStopped(message)  the game cannot start or go on (an error)
//
// With a trace, the run's trace (docs/trace.md) is kept in the page's
// memory file system at TracePath for tests to read.

#include <memory>
#include <string>

#include "app/session/session_game.hpp"
#include "engine/runtime/log.hpp"

namespace Claw {

inline constexpr const char* TracePath = "/trace.jsonl";

struct WebGameOptions {
    // The game's name (its preferences are kept in the page's storage under
    // "<name>.preferences") and what the session asks it; the claw's when
    // no game is given.
    std::string applicationName = "claw";
    std::shared_ptr<SessionGame> game;
    bool trace = false;
    // The lowest level of the log that reaches the browser's console.
    Engine::Log::Level consoleLevel = Engine::Log::Level::Notice;
};

// 0 when the game runs; otherwise the page was told why it did not start.
int StartWebGame(const WebGameOptions& options);

}  // namespace Claw

#pragma once
// What a game tells its session about itself: the few things that differ
// from game to game. The session and its tools (the trace, the recorder, the
// replay check) ask the game through this, never its types, so that one
// session plays any game. The claw's is ClawSessionGame, the session's
// default; another game sets SessionOptions::game to its own.

#include <optional>
#include <string>

#include "framework/event_bus/emit_observer.hpp"

namespace Claw {

using EmittedEvent = Quorvale::Ostrel::Common::EventBus::EmittedEvent;

// What a shown screen says about the level: nothing yet, or that it ended.
enum class ScreenOutcome { None, Won, Lost };

// The screen the player sees: a name that files and checks use ("MainMenu")
// and its outcome, which ends the level when it is not None.
struct ShownScreen {
    std::string name;
    ScreenOutcome outcome = ScreenOutcome::None;
};

// What an emitted event means to the session and its tools.
struct EventMeaning {
    bool traced = false;           // the default trace records it
    bool screenMayChange = false;  // the shown screen is read again after the frame
    bool playStarted = false;      // a level's play begins (LevelStarted)
    bool obstacleHit = false;      // a loss that follows is the obstacle's
};

class SessionGame {
public:
    virtual ~SessionGame() = default;

    // Told of every emit, before the event's listeners run: keep it cheap.
    virtual EventMeaning Meaning(const EmittedEvent& event) const = 0;
    // Read once at the first frame and after a frame with an event whose
    // meaning says the screen may have changed.
    virtual std::optional<ShownScreen> Shown() const = 0;
    // The level playing ("Level_0"), or empty before the first.
    virtual std::string LevelName() const = 0;
    // The player's score in the level now (the claw's toys in the basket).
    virtual int Score() const = 0;
};

}  // namespace Claw

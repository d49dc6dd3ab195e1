#pragma once
// What a tool sees of a running game session: a few typed signals, told in
// the order they happen. A tool overrides the ones it needs and is added to
// the session's list before it opens (GameSession::Add); the session tells
// its observers in the order they were added.
//
// During a frame: EventEmitted for every emit on the event bus, before the
// event's listeners run, and LevelStarted when a level's play begins. After
// the frame, in this order: MenuShown when the menu on top of the stack
// changed, LevelEnded when an outcome screen opened, CameraChanged when the
// live virtual camera changed, then FrameEnded.

#include <optional>
#include <string>

#include "app/session/session_game.hpp"

namespace Claw {

class GameSession;

// Why a level ended.
enum class LevelEndCause { Finish, Obstacle, EmptyBasket };
// "finish", "obstacle", "emptyBasket": the names files use.
const char* LevelEndCauseName(LevelEndCause cause);

struct LevelStart {
    std::string level;  // "Level_0"
};

struct LevelEnd {
    std::string level;  // "Level_0"
    bool won = false;
    LevelEndCause cause = LevelEndCause::Finish;
    int toys = 0;          // in the basket when the outcome screen opened
    double seconds = 0.0;  // of game time from the start of the level's play
};

// What a session did, when it closes.
struct SessionResult {
    int exitCode = 0;  // 0 as asked, 1 a failed write or an unfinished run, 2 bad input
    long long frames = 0;
    double gameSeconds = 0.0;
    int levelsEnded = 0, won = 0, lost = 0, toys = 0;
    std::optional<LevelEnd> lastEnd;
    // The level playing when the session closed and its play's seconds so far.
    std::string level;
    double secondsInLevel = 0.0;
    int toysInBasket = 0;
};

class SessionObserver {
public:
    virtual ~SessionObserver() = default;

    // The session's own files are checked (the assets, the preferences, the
    // analytics file); a tool opens its own files here, before the game is
    // created, and stops the session when it cannot (GameSession::Fail).
    virtual void SessionOpening(GameSession& /*session*/) {}
    // The game's runtime exists and the platform is open; the game has not
    // booted yet. A tool that cannot start stops the session here
    // (GameSession::Fail).
    virtual void SessionStarting(GameSession& /*session*/) {}
    virtual void EventEmitted(const EmittedEvent& /*event*/) {}
    virtual void LevelStarted(const LevelStart& /*start*/) {}
    // The name of the menu type on top of the stack ("MainMenu"), or none.
    virtual void MenuShown(const std::optional<std::string>& /*menu*/) {}
    virtual void LevelEnded(const LevelEnd& /*end*/) {}
    // The live virtual camera's object name.
    virtual void CameraChanged(const std::string& /*camera*/) {}
    virtual void FrameEnded(long long /*frame*/) {}
    // Last, with the result as it stands; a tool whose last write fails
    // may still fail the session.
    virtual void SessionClosing(const SessionResult& /*result*/) {}
};

}  // namespace Claw

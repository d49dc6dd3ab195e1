#pragma once
// One game played from start to end, the same under every front end (the
// desktop window, the headless runs, the browser page, the report's runs):
//
//   GameSession session;
//   session.Add(traceTool);                    // observers, in the order told
//   if (session.Open(options, platform) != 0) { ... session.Error() ... }
//   while (!done && session.Step()) { ... }    // the front end's loop and clock
//   const SessionResult result = session.Close();
//
// Open checks the assets folder, its build list, the preferences and the
// analytics file, creates the runtime, opens the platform and boots the
// game. Step plays one frame and tells the observers what happened
// (session_observer.hpp). The session stops at the first error entry in the
// log (exit code 2), when the game quits, or when a tool fails it; Close
// tells the observers and closes the platform.
//
// One session is open at a time in a process, as one runtime is; a new one
// may open once the last has closed.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/session/session_observer.hpp"
#include "app/session/session_options.hpp"
#include "app/session/session_platform.hpp"
#include "engine/core/ref.hpp"
#include "engine/presentation/camera_brain.hpp"

namespace Claw {

class GameSession {
public:
    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Not owned: it outlives the session. Added before Open.
    void Add(SessionObserver& observer);
    // Kept by the session.
    void Add(std::unique_ptr<SessionObserver> observer);

    // 0 when the game runs; otherwise the exit code, with Error() saying why:
    // 2 for bad input (a missing or damaged file, an unusable folder), 1
    // when the platform or a tool could not open.
    int Open(const SessionOptions& options, SessionPlatform& platform);
    // One frame and its signals. False once the session should stop.
    bool Step();
    // Stops the session after this frame with the exit code (the first one
    // given stays) and the message, told to the front end at once.
    void Fail(int exitCode, const std::string& message);
    SessionResult Close();

    // Told each failure's message as it happens (the console, the page).
    std::function<void(const std::string& message)> onFailure;

    // The first failure's message, or the first error entry of the log.
    const std::string& Error() const;
    const SessionOptions& Options() const { return _options; }
    // The game's side of the session (SessionOptions::game), from Open on.
    const SessionGame& Game() const { return *_options.game; }
    // What the game makes of the event being emitted, for the observers
    // told of it (EventEmitted), so that they need not ask again.
    const EventMeaning& EmittedMeaning() const { return _emittedMeaning; }
    SessionPlatform& Platform() { return *_platform; }
    Engine::Runtime& Runtime() { return *_runtime; }
    long long Frame() const { return _result.frames; }
    // The tallies so far: levels ended, won, lost, toys collected.
    const SessionResult& Tally() const { return _result; }
    const std::optional<std::string>& ShownMenu() const { return _menu; }

private:
    class ErrorWatch;
    static void ObserveEmit(const EmittedEvent& event);

    int UseAssets();
    int UsePreferences();
    int UseAnalytics();
    int StartGame();
    void OnEvent(const EmittedEvent& event);
    void TellMenuAndLevelEnd();
    void TellCamera();
    template <class Call>
    void Tell(Call&& call);

    SessionOptions _options;
    SessionPlatform* _platform = nullptr;
    std::vector<SessionObserver*> _observers;
    std::vector<std::unique_ptr<SessionObserver>> _owned;
    std::shared_ptr<ErrorWatch> _errors;
    std::unique_ptr<Engine::Runtime> _runtime;
    bool _open = false, _platformOpen = false, _started = false, _stopped = false;
    std::string _error;
    SessionResult _result;

    // What the signals compare with.
    bool _menuKnown = false, _menuChanged = false;
    std::optional<std::string> _menu;
    Engine::Ref<Engine::CameraBrain> _brain;
    std::string _camera;
    double _playStartedAt = 0.0;
    bool _hitObstacle = false;
    EventMeaning _emittedMeaning;

    static inline GameSession* s_open = nullptr;
};

}  // namespace Claw

/*
 * Runs one game from its input checks to its final result and turns what happens in it into calls
 * on the observers. Open validates the inputs, creates the runtime and starts the game; Step then
 * plays a frame, and Close collects the result and takes things down in turn. Events arrive while
 * a frame is being played and mostly leave flags behind, which Step compares with the last menu
 * and camera told once the tick is over. A failure, an error entry in the log or a quit request
 * makes Step return false, and the caller must still call Close or destroy the session.
 */
#include "app/session/game_session.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "app/session/assets_folder.hpp"
#include "app/session/build_list.hpp"
#include "app/session/claw_session_game.hpp"
#include "app/session/game_queries.hpp"
#include "engine/audio/audio.hpp"
#include "engine/data/preferences.hpp"
#include "engine/data/resources.hpp"
#include "engine/presentation/screen.hpp"
#include "engine/presentation/virtual_camera.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/startup_profile.hpp"
#include "engine/runtime/time.hpp"
#include "engine/scene/scene_manager.hpp"
#include "framework/core/prefs_keys.hpp"
#include "sdk/publisher_sdk.hpp"

namespace Claw {

namespace fs = std::filesystem;

const char* LevelEndCauseName(LevelEndCause cause) {
    switch (cause) {
        case LevelEndCause::Finish:
            return "finish";
        case LevelEndCause::Obstacle:
            return "obstacle";
        case LevelEndCause::EmptyBasket:
            return "emptyBasket";
    }
    return "finish";
}

// Remembers the first error entry of the session: the game stops on it.
class GameSession::ErrorWatch final : public Engine::Log::Sink {
public:
    void Write(Engine::Log::Level level, std::string_view text) override {
        // The stored text doubles as the flag that Seen reads, so later errors must not replace
        // it.
        if (level == Engine::Log::Level::Error && first.empty()) {
            first = std::string(text);
        }
    }
    Engine::Log::Level Lowest() const override { return Engine::Log::Level::Error; }
    bool Seen() const { return !first.empty(); }
    std::string first;
};

GameSession::GameSession() : _errors(std::make_shared<ErrorWatch>()) {}

GameSession::~GameSession() {
    if (_open) {
        Close();
    }
}

void GameSession::Add(SessionObserver& observer) {
    _observers.push_back(&observer);
}

void GameSession::Add(std::unique_ptr<SessionObserver> observer) {
    // The raw pointer is taken before the move, which leaves the argument null. Owned and borrowed
    // observers share this list, so they are told in the order they were added.
    _observers.push_back(observer.get());
    _owned.push_back(std::move(observer));
}

template <class Call>
void GameSession::Tell(Call&& call) {
    // A failure raised by one observer does not cut the round short; the rest still hear the call.
    // An observer must not add another from inside a call, since growing the vector would
    // invalidate this loop.
    for (SessionObserver* observer : _observers) {
        call(*observer);
    }
}

void GameSession::Fail(int exitCode, const std::string& message) {
    // The first nonzero code and the first message stay, but onFailure hears each message that is
    // not empty. After Fail(2, "a") and Fail(1, "b") the code is 2 and Error() gives "a", while
    // onFailure was told both.
    if (_result.exitCode == 0) {
        _result.exitCode = exitCode;
    }
    _stopped = true;
    if (_error.empty()) {
        _error = message;
    }
    if (!message.empty() && onFailure) {
        onFailure(message);
    }
}

const std::string& GameSession::Error() const {
    return _error.empty() ? _errors->first : _error;
}

int GameSession::Open(const SessionOptions& options, SessionPlatform& platform) {
    _options = options;
    if (!_options.game) {
        _options.game = std::make_shared<ClawSessionGame>();
    }
    _platform = &platform;
    // Set before the checks, so that Close and the destructor also clean up after an Open that
    // failed partway.
    _open = true;
    // The checks run in this order and the first nonzero code ends Open, before a runtime or a
    // platform window exists.
    for (int (GameSession::*step)() :
         {&GameSession::UseAssets, &GameSession::UsePreferences, &GameSession::UseAnalytics}) {
        if (const int code = (this->*step)(); code != 0) {
            return code;
        }
    }
    // The runtime does not exist yet, so an observer must not call Runtime() here. One that calls
    // Fail keeps the game from being created.
    Tell([this](SessionObserver& o) { o.SessionOpening(*this); });
    if (_stopped) {
        return _result.exitCode;
    }
    return StartGame();
}

int GameSession::UseAssets() {
    Engine::StartupProfile::Step step("claw: assets folder and build list");
    std::error_code ec;
    if (_options.assets.empty()) {
        Fail(2,
             "cannot find the game's assets folder (with build_list.json); give it with "
             "--assets DIR.");
        return 2;
    }
    if (!fs::is_directory(_options.assets, ec)) {
        Fail(2,
             fmt::format("the assets folder \"{0}\" {1}.", _options.assets.string(),
                         fs::exists(_options.assets, ec) ? "is not a folder" : "does not exist"));
        return 2;
    }
    // Said of the folder: a wrong folder, not a damaged game.
    if (!fs::exists(_options.assets / BuildListPath, ec)) {
        Fail(2, fmt::format("the assets folder \"{0}\" holds no {1}: is it a game's assets folder?",
                            _options.assets.string(), BuildListPath));
        return 2;
    }
    // The root has to be set before the build list is read, because the list and the scenes it
    // names are looked up through Resources.
    Engine::Resources::SetRoot(_options.assets);
    try {
        Engine::SceneManager::SetBuildList(ReadBuildList());
    } catch (const std::exception& e) {
        Fail(2, e.what());
        return 2;
    }
    return 0;
}

int GameSession::UsePreferences() {
    if (!_options.prefsFile.empty()) {
        // A bare file name has no parent path and needs no folder check: "prefs.json" gives an
        // empty folder, "saves/prefs.json" gives "saves", which is created if missing.
        const fs::path folder = fs::path(_options.prefsFile).parent_path();
        std::string error;
        if (!folder.empty() && !CheckWritableFolder(folder, error)) {
            Fail(2, fmt::format("--prefs: {0}.", error));
            return 2;
        }
        Engine::Preferences::SetFilePath(_options.prefsFile);
    }
    if (_options.prefsStorage) {
        Engine::Preferences::SetStorageFactory(_options.prefsStorage);
    }
    return 0;
}

int GameSession::UseAnalytics() {
    if (_options.analyticsFile.empty()) {
        return 0;
    }
    errno = 0;
    // Append mode creates a missing file and keeps the contents of an existing one, so the check
    // loses no earlier records.
    std::FILE* probe = std::fopen(_options.analyticsFile.c_str(), "a");
    if (probe == nullptr) {
        const int reason = errno;
        Fail(2,
             fmt::format("the analytics file \"{0}\" cannot be written{1}.", _options.analyticsFile,
                         reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()));
        return 2;
    }
    std::fclose(probe);
    Sdk::PublisherSdk::SetAnalyticsFile(_options.analyticsFile);
    return 0;
}

int GameSession::StartGame() {
    // The error sink and the emit observer are in place before the runtime is created, so errors
    // and events from the boot are caught too. s_open comes before the emit observer, which finds
    // the session through it.
    Engine::Log::AddSink(_errors);
    s_open = this;
    Quorvale::Ostrel::Common::EventBus::SetEmitObserver(&GameSession::ObserveEmit);
    {
        Engine::StartupProfile::Step step("runtime: created");
        _runtime = std::make_unique<Engine::Runtime>(
            Engine::RuntimeOptions{.applicationName = _options.applicationName,
                                   .fixedStep = _options.fixedStep,
                                   .seed = _options.seed,
                                   .platform = _options.runtimePlatform,
                                   .timePhases = _options.timePhases});
    }
    if (!_platform->Open(_options.screen)) {
        _result.exitCode = 1;  // the platform said why in the log
        return 1;
    }
    // Set only after the platform opened, so Close does not close one that failed to open.
    _platformOpen = true;
    const auto& in = _options.safeInsets;
    Engine::Screen::SetSafeInsets({in[0], in[1], in[2], in[3]});
    // The preference holds the last level passed, so the start level is stored less one: 3 is
    // stored as 2. Zero or no value leaves the player's own progress as it is. It is written
    // before the runtime starts, so the boot can already read it.
    if (_options.startLevel.value_or(0) > 0) {
        Engine::Preferences::SetInt(
            Quorvale::Ostrel::Common::Core::Constants::PrefsKeys::LastSuccessfulLevelIndex,
            *_options.startLevel - 1);
    }
    if (_options.pointer) {
        _runtime->SetPointerSource(_options.pointer);
    }
    // The runtime and the platform exist here but the game has not started: the last point at
    // which an observer can stop it before it boots.
    Tell([this](SessionObserver& o) { o.SessionStarting(*this); });
    if (_stopped) {
        return _result.exitCode;
    }
    _runtime->Start();
    if (!_platform->Booted()) {
        _result.exitCode = 1;  // the platform said why in the log
        return 1;
    }
    // An error logged during the boot does not make Open fail; the first Step sees it and returns
    // false without playing a frame.
    _started = true;
    return 0;
}

bool GameSession::Step() {
    // _started is tested first, so the runtime is not touched when Open failed and left none.
    if (!_started || _stopped || _errors->Seen() || _runtime->QuitRequested()) {
        return false;
    }
    {
        Engine::StartupProfile::Step tick("frame: the first tick");
        _runtime->Tick();
    }
    // Frames count from 1, and the count is raised before the observers are told, so Frame()
    // agrees with the number they are given.
    const long long frame = ++_result.frames;
    TellMenuAndLevelEnd();
    TellCamera();
    // Unlike Tell, this loop ends as soon as the session is stopped, so observers after the one
    // that failed do not hear of the frame.
    for (SessionObserver* observer : _observers) {
        if (_stopped) {
            break;
        }
        observer->FrameEnded(frame);
    }
    // Analytics writes happen inside the game, which cannot fail the session itself, so their
    // error is picked up here after each frame.
    if (!_stopped && !Sdk::PublisherSdk::LastWriteError().empty()) {
        Fail(1, Sdk::PublisherSdk::LastWriteError());
    }
    return !_stopped && !_errors->Seen() && !_runtime->QuitRequested();
}

void GameSession::ObserveEmit(const EmittedEvent& event) {
    // The event bus calls a static function, so the open session is reached through s_open.
    if (s_open != nullptr) {
        s_open->OnEvent(event);
    }
}

void GameSession::OnEvent(const EmittedEvent& event) {
    // The meaning depends on the event's type only, so it is worked out
    // once, before the observers hear of the event.
    const EventMeaning meaning = _options.game->Meaning(event);
    // Stored before the observers are told, so EmittedMeaning() answers for this event. The rest
    // of the method uses the local copy, which an event emitted by an observer in the meantime
    // cannot change.
    _emittedMeaning = meaning;
    Tell([&event](SessionObserver& o) { o.EventEmitted(event); });
    // The flag stays set until the frame is over, so several stack changes in one frame lead to a
    // single reading of the screen.
    _menuChanged = _menuChanged || meaning.screenMayChange;
    if (meaning.playStarted) {
        // The clock and the obstacle flag restart before LevelStarted is told. A hit is then
        // remembered until the next start, because the losing screen may come many frames later.
        _playStartedAt = Engine::Time::Elapsed();
        _hitObstacle = false;
        const LevelStart start{_options.game->LevelName()};
        Tell([&start](SessionObserver& o) { o.LevelStarted(start); });
    }
    _hitObstacle = _hitObstacle || meaning.obstacleHit;
}

// The shown screen is read when an event said it may have changed (the
// claw's menu manager, when its stack changed) and once at the first frame,
// and told after the frame when it differs from the last one told. An
// outcome screen coming on top ends the level.
void GameSession::TellMenuAndLevelEnd() {
    if (_menuKnown && !_menuChanged) {
        return;
    }
    _menuChanged = false;
    const std::optional<ShownScreen> shown = _options.game->Shown();
    std::optional<std::string> name;
    if (shown) {
        name = shown->name;
    }
    // Screens are compared by name, so a stack change that leaves the same name on top is not told
    // and cannot end the level twice. _menuKnown separates "nothing told yet" from "no menu
    // shown"; without it a first frame with no menu would go untold.
    if (_menuKnown && name == _menu) {
        return;
    }
    _menuKnown = true;
    _menu = name;
    Tell([&name](SessionObserver& o) { o.MenuShown(name); });
    if (!shown || shown->outcome == ScreenOutcome::None) {
        return;
    }
    LevelEnd end;
    end.level = _options.game->LevelName();
    end.won = shown->outcome == ScreenOutcome::Won;
    // A win takes precedence over a hit: won gives Finish even if an obstacle was touched, lost
    // after a hit gives Obstacle, and lost without one gives EmptyBasket.
    end.cause = end.won        ? LevelEndCause::Finish
                : _hitObstacle ? LevelEndCause::Obstacle
                               : LevelEndCause::EmptyBasket;
    end.toys = _options.game->Score();
    end.seconds = Engine::Time::Elapsed() - _playStartedAt;
    // The tallies are raised before LevelEnded is told, so an observer reading Tally() finds this
    // level included.
    ++_result.levelsEnded;
    (end.won ? _result.won : _result.lost)++;
    _result.toys += end.toys;
    _result.lastEnd = end;
    Tell([&end](SessionObserver& o) { o.LevelEnded(end); });
}

void GameSession::TellCamera() {
    // The brain is kept from frame to frame, and the search is repeated only while the reference
    // is empty.
    if (!_brain) {
        _brain = Engine::Ref<Engine::CameraBrain>(FindCameraBrain());
    }
    Engine::CameraBrain* brain = _brain.Get();
    Engine::VirtualCamera* live = brain != nullptr ? brain->ActiveVirtualCamera() : nullptr;
    // Compared in place: the name is copied only when the camera changed.
    static const std::string none;
    if ((live != nullptr ? live->Owner().Name() : none) == _camera) {
        return;
    }
    // Losing the live camera is recorded but not told. Going from "A" to none and back to "A"
    // therefore tells CameraChanged for "A" a second time.
    _camera = live != nullptr ? live->Owner().Name() : none;
    if (!_camera.empty()) {
        const std::string& name = _camera;
        Tell([&name](SessionObserver& o) { o.CameraChanged(name); });
    }
}

SessionResult GameSession::Close() {
    if (!_open) {
        return _result;
    }
    // Cleared first, so a second Close, even one made from SessionClosing, returns the result
    // without taking things down again.
    _open = false;
    if (_runtime) {
        _result.gameSeconds = Engine::Time::Elapsed();
        if (_errors->Seen()) {
            // An error in the log overrides the code a Fail has set, so a run stopped with 1 still
            // ends with 2.
            _result.exitCode = 2;  // the error line in the log names the file and the place
        }
        // The level, the times and the score are read from the live game, so this must come before
        // the runtime is destroyed.
        _result.level = _options.game->LevelName();
        _result.secondsInLevel = _result.gameSeconds - _playStartedAt;
        _result.toysInBasket = _options.game->Score();
        // Observers hear of the closing only if the game had started, and the runtime is still
        // there for them to read.
        if (_started) {
            Tell([this](SessionObserver& o) { o.SessionClosing(_result); });
        }
        Engine::Audio::Close();
    }
    if (_platformOpen) {
        _platform->Close();
        _platformOpen = false;
    }
    _runtime.reset();
    _started = false;
    // Done after the runtime is gone, so events emitted during its teardown still reach the
    // observers, which must be alive until then. The test keeps a session that never got as far as
    // StartGame from unhooking another one.
    if (s_open == this) {
        s_open = nullptr;
        Quorvale::Ostrel::Common::EventBus::SetEmitObserver(nullptr);
    }
    Engine::Log::RemoveSink(_errors);
    return _result;
}

}  // namespace Claw

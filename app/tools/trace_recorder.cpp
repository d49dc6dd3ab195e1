/*
 * Gathers what the session reports into one trace. SessionOpening opens the file and hooks up the
 * UI texts, SessionStarting hooks up the SDK reports, and the other callbacks write their records
 * as they come, except the camera, which waits for FrameEnded. SessionClosing adds the summary,
 * unhooks the SDK and closes the file.
 */
#include "app/tools/trace_recorder.hpp"

#include <fmt/format.h>

#include "app/session/game_queries.hpp"
#include "app/session/game_session.hpp"
#include "app/tools/resident_memory.hpp"
#include "engine/core/object.hpp"
#include "engine/data/resources.hpp"
#include "engine/scene/scene_manager.hpp"
#include "sdk/publisher_sdk.hpp"

namespace Claw {

TraceRecorder::~TraceRecorder() {
    // The SDK's callback captures this object, so it must not stay set after the object is
    // destroyed, even if the session never reached SessionClosing.
    if (_session != nullptr) {
        Sdk::PublisherSdk::SetReportObserver(nullptr);
    }
}

void TraceRecorder::SessionOpening(GameSession& session) {
    _session = &session;
    if (!_trace.Open(_path)) {
        session.Fail(2, _trace.Error() + ".");
        return;
    }
    _texts.onUiText = [this](const std::string& object, const std::string& text) {
        _trace.Write("ui", {{"object", object}, {"text", text}});
    };
}

void TraceRecorder::SessionStarting(GameSession& /*session*/) {
    Sdk::PublisherSdk::SetReportObserver(
        [this](const nlohmann::ordered_json& report) { _trace.Write("sdk", report); });
}

void TraceRecorder::EventEmitted(const EmittedEvent& event) {
    // The session's game decides which events are traced; the others are dropped here.
    if (_session->EmittedMeaning().traced) {
        _trace.Write("event", {{"type", std::string(event.name)}});
    }
}

void TraceRecorder::MenuShown(const std::optional<std::string>& menu) {
    // No menu is written as JSON null, which cannot be mistaken for a menu's name.
    _trace.Write("menu", {{"shown", menu ? nlohmann::ordered_json(*menu) : nullptr}});
}

void TraceRecorder::LevelEnded(const LevelEnd& end) {
    const auto inLevel = LevelSceneObjectCount();
    nlohmann::ordered_json record = {
        {"level", end.level},
        {"result", end.won ? "won" : "lost"},
        {"toys", end.toys},
        {"objects", Engine::Object::LiveCount()},
        {"levelObjects", inLevel ? nlohmann::ordered_json(*inLevel) : nullptr},
        {"preparedObjects", Engine::SceneManager::PreparedObjectCount()},
        {"assets", Engine::Resources::LoadedCount()}};
    if (traceMemory) {
        const auto resident = ResidentKilobytes();
        record["residentKb"] = resident ? nlohmann::ordered_json(*resident) : nullptr;
    }
    _trace.Write("level", std::move(record));
}

void TraceRecorder::CameraChanged(const std::string& camera) {
    // Only the latest camera is kept, so several changes in one frame give one record with the
    // last.
    _camera = camera;
    _cameraChanged = true;
}

void TraceRecorder::FrameEnded(long long /*frame*/) {
    _texts.AfterFrame();
    if (_cameraChanged) {
        _cameraChanged = false;
        _trace.Write("camera", {{"live", _camera}});
    }
    // The writes above do not check for failure themselves; an error is picked up here, once a
    // frame.
    if (!_trace.Error().empty()) {
        _session->Fail(1, _trace.Error() + ".");
    }
}

void TraceRecorder::SessionClosing(const SessionResult& result) {
    _trace.Write("summary", {{"levels", result.levelsEnded},
                             {"won", result.won},
                             {"lost", result.lost},
                             {"toys", result.toys},
                             {"frames", result.frames}});
    // Unhooked before the file closes, so that no SDK report is written to a closed trace.
    Sdk::PublisherSdk::SetReportObserver(nullptr);
    // The trace is closed whatever the exit code, but its error is raised only for a run that had
    // succeeded, leaving an earlier failure as the outcome.
    if (!_trace.Close() && result.exitCode == 0) {
        _session->Fail(1, _trace.Error() + ".");
    }
}

}  // namespace Claw

/*
 * Turns callbacks from the event bus, the SDK and the game watcher into trace records and log
 * lines. The constructor installs the callbacks and the destructor clears them; in between, a
 * file-level pointer leads the bus's plain function to the current recorder. The lambdas hold the
 * trace by reference, so it must outlive the recorder, and so must the watcher, which the
 * destructor still writes to.
 */
#include "app/claw/trace_recorder.hpp"

#include <fmt/format.h>

#include <set>
#include <string>

#include "app/claw/resident_memory.hpp"
#include "engine/core/object.hpp"
#include "engine/data/resources.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/time.hpp"
#include "framework/event_bus/emit_observer.hpp"
#include "sdk/publisher_sdk.hpp"

namespace Claw {
namespace {

// The transparent comparator lets a string_view be looked up without building a string.
const std::set<std::string, std::less<>>& TracedEvents() {
    static const std::set<std::string, std::less<>> names = {
        "GameplayStartedEvent",    "ToyCollectedEvent",  "HitObstacleEvent",
        "HitFinishEvent",          "GripperWentUpEvent", "LevelLoadStartedEvent",
        "LevelLoadCompletedEvent", "LevelCompletedEvent"};
    return names;
}

// The emit observer is a plain function: it reaches the recorder through this.
TraceRecorder* g_recorder = nullptr;

}  // namespace

void TraceRecorder::ObserveEmit(std::string_view eventTypeName) {
    TraceRecorder* self = g_recorder;
    if (self == nullptr) {
        return;
    }
    if (self->_trace.IsOpen() && TracedEvents().count(eventTypeName) > 0) {
        self->_trace.Write("event", {{"type", std::string(eventTypeName)}});
    }
    // Outside the trace check, so the hook gets every type name passed in, listed above or not,
    // even with the trace closed.
    if (self->onEvent) {
        self->onEvent(eventTypeName);
    }
}

TraceRecorder::TraceRecorder(GameWatcher& watcher, TraceWriter& trace)
    : _watcher(watcher), _trace(trace) {
    g_recorder = this;
    Quorvale::Ostrel::Common::EventBus::SetEmitObserver(&TraceRecorder::ObserveEmit);
    // Each report must be JSON text: parse throws on anything else.
    Sdk::PublisherSdk::SetReportObserver([&trace](const std::string& line) {
        if (trace.IsOpen()) {
            trace.Write("sdk", nlohmann::ordered_json::parse(line));
        }
    });
    // Read once, here: a trace opened after the recorder is made leaves this off.
    watcher.watchUiTexts = trace.IsOpen();
    watcher.onMenu = [&trace](const std::optional<std::string>& menu) {
        Engine::Log::Info(fmt::format("Menu shown: {0}", menu.value_or("none")));
        trace.Write("menu", {{"shown", menu ? nlohmann::ordered_json(*menu) : nullptr}});
    };
    watcher.onUiText = [&trace](const std::string& object, const std::string& text) {
        trace.Write("ui", {{"object", object}, {"text", text}});
    };
    watcher.onCamera = [&trace](const std::string& camera) {
        trace.Write("camera", {{"live", camera}});
    };
    watcher.onLevelEnd = [this, &trace](const LevelEnd& end) {
        // Counted first, so the first level's log line says Level 1 and onLevelEnd finds this
        // level already in LevelsEnded().
        ++_levelsEnded;
        const auto inLevel = LevelSceneObjectCount();
        nlohmann::ordered_json record = {
            {"level", end.level},
            {"result", end.won ? "won" : "lost"},
            {"toys", end.toys},
            {"objects", Engine::Object::LiveCount()},
            {"levelObjects", inLevel ? nlohmann::ordered_json(*inLevel) : nullptr},
            {"assets", Engine::Resources::LoadedCount()}};
        // Checked at each level end, so it can be set after construction.
        if (traceMemory) {
            const auto resident = ResidentKilobytes();
            record["residentKb"] = resident ? nlohmann::ordered_json(*resident) : nullptr;
        }
        trace.Write("level", std::move(record));
        Engine::Log::Notice(fmt::format("Level {0} ({1}) {2} with {3} toy{4} at {5:.1f} s",
                                        _levelsEnded, end.level, end.won ? "won" : "lost", end.toys,
                                        end.toys == 1 ? "" : "s", Engine::Time::Elapsed()));
        if (onLevelEnd) {
            onLevelEnd(end);
        }
    };
}

TraceRecorder::~TraceRecorder() {
    // A recorder made later has taken over the pointer and both observers; destroying the older
    // one must not cut it off.
    if (g_recorder == this) {
        g_recorder = nullptr;
        Quorvale::Ostrel::Common::EventBus::SetEmitObserver(nullptr);
        Sdk::PublisherSdk::SetReportObserver(nullptr);
    }
    _watcher.onMenu = nullptr;
    _watcher.onUiText = nullptr;
    _watcher.onCamera = nullptr;
    _watcher.onLevelEnd = nullptr;
}

}  // namespace Claw

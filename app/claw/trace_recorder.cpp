#include "app/web/trace_recorder.hpp"

#include <fmt/format.h>

#include <set>
#include <string_view>

#include "engine/runtime/log.hpp"
#include "engine/runtime/time.hpp"
#include "framework/event_bus/emit_observer.hpp"
#include "sdk/publisher_sdk.hpp"

namespace Claw {
namespace {

const std::set<std::string, std::less<>>& TracedEvents() {
    static const std::set<std::string, std::less<>> names = {
        "GameplayStartedEvent",    "ToyCollectedEvent",  "HitObstacleEvent",
        "HitFinishEvent",          "GripperWentUpEvent", "LevelLoadStartedEvent",
        "LevelLoadCompletedEvent", "LevelCompletedEvent"};
    return names;
}

// The emit observer is a plain function: it reaches the trace through this.
TraceWriter* g_trace = nullptr;

void TraceEmit(std::string_view eventTypeName) {
    if (g_trace != nullptr && TracedEvents().count(eventTypeName) > 0) {
        g_trace->Write("event", {{"type", std::string(eventTypeName)}});
    }
}

}  // namespace

TraceRecorder::TraceRecorder(GameWatcher& watcher, TraceWriter& trace) : _watcher(watcher) {
    g_trace = trace.IsOpen() ? &trace : nullptr;
    Quorvale::Ostrel::Common::EventBus::SetEmitObserver(&TraceEmit);
    Sdk::PublisherSdk::SetReportObserver([&trace](const std::string& line) {
        if (trace.IsOpen()) {
            trace.Write("sdk", nlohmann::ordered_json::parse(line));
        }
    });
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
        ++_levelsEnded;
        trace.Write(
            "level",
            {{"level", end.level}, {"result", end.won ? "won" : "lost"}, {"toys", end.toys}});
        Engine::Log::Info(fmt::format("Level {0} ({1}) {2} with {3} toy{4} at {5:.1f} s",
                                      _levelsEnded, end.level, end.won ? "won" : "lost", end.toys,
                                      end.toys == 1 ? "" : "s", Engine::Time::Elapsed()));
    };
}

TraceRecorder::~TraceRecorder() {
    g_trace = nullptr;
    Quorvale::Ostrel::Common::EventBus::SetEmitObserver(nullptr);
    Sdk::PublisherSdk::SetReportObserver(nullptr);
    _watcher.onMenu = nullptr;
    _watcher.onUiText = nullptr;
    _watcher.onCamera = nullptr;
    _watcher.onLevelEnd = nullptr;
}

}  // namespace Claw

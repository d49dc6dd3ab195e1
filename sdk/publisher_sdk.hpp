#pragma once
// A stand-in for the publisher's analytics SDK. The game brings it in by
// instantiating its object template; while that instance lives, each report
// becomes one JSON line, appended and flushed to the analytics file and
// written to the info log:
//
//   {"report":"level_started","level":"Level_0"}
//   {"report":"level_finished","won":true,"score":3,"level":"Level_0","properties":null}
//
// Reports made while no instance lives are dropped with a warning. Each
// line is appended whole or not at all; a torn last line left by an
// earlier run is cut, with a warning, before the first report. A failed
// write is logged as a warning and kept in LastWriteError(), so that a run
// can end on it (the game: exit code 1) instead of losing reports silently.

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"

namespace Sdk {

class PublisherSdk final : public Engine::Component {
public:
    PublisherSdk() { _wantsUpdate = false; }

    using Properties = std::map<std::string, std::string>;

    // The SDK's two reports.
    static void LevelStarted(std::string_view levelName);
    static void LevelFinished(bool won, float score, std::string_view levelName,
                              const Properties* properties);

    // Where reports go: analytics.jsonl beside the preferences file unless set.
    static void SetAnalyticsFile(std::filesystem::path file);
    static std::filesystem::path AnalyticsFile();
    // Called with each report as it is recorded (a trace, a test): the
    // report's line is its dump().
    static void SetReportObserver(
        std::function<void(const nlohmann::ordered_json& report)> observer);
    // Empty while every write succeeded.
    static const std::string& LastWriteError();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static void Record(const nlohmann::ordered_json& report);
};

}  // namespace Sdk

/*
 * Turns level reports into JSON lines and passes them through one recording step. The report
 * functions build the JSON in a fixed key order; Record drops the line if no instance lives, or
 * else logs it, appends it to the file and calls the observer, in that order. The path, observer
 * and last error sit in shared state outside the component, so they can be set before an instance
 * exists and outlast it.
 */
#include "sdk/publisher_sdk.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/ref.hpp"
#include "engine/data/preferences.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/runtime/log.hpp"

namespace Sdk {

namespace {
struct State {
    Engine::Ref<PublisherSdk> instance;
    std::filesystem::path file;
    std::function<void(const std::string&)> observer;
    std::string lastWriteError;
};

// The function-local static is built at first use, so callers do not depend on the initialization
// order between source files.
State& Shared() {
    static State state;
    return state;
}

bool AppendLine(const std::filesystem::path& file, const std::string& line, std::string& error) {
    std::error_code ignored;
    if (file.has_parent_path()) {
        // A failure here can be ignored because opening the file then fails and is reported.
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    std::FILE* out = std::fopen(file.c_str(), "a");
    if (out == nullptr) {
        error = fmt::format("{0}: cannot be opened for writing: {1}", file.string(),
                            std::strerror(errno));
        return false;
    }
    const bool written =
        std::fputs(line.c_str(), out) >= 0 && std::fputc('\n', out) != EOF && std::fflush(out) == 0;
    // Saved at once because fclose may overwrite errno. If the write went through and only the
    // close failed, the errno left by the close is reported instead.
    const int writeErrno = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        error = fmt::format("{0}: cannot be written: {1}", file.string(),
                            std::strerror(written ? errno : writeErrno));
        return false;
    }
    return true;
}
}  // namespace

void PublisherSdk::OnCreate() {
    // The first live instance keeps the role; a second one neither replaces it nor, when
    // destroyed, clears it.
    if (!Shared().instance) {
        Shared().instance = Engine::Ref<PublisherSdk>(this);
    }
}

void PublisherSdk::OnDestroy() {
    if (Shared().instance.Get() == this) {
        Shared().instance.Reset();
    }
}

void PublisherSdk::LevelStarted(std::string_view levelName) {
    nlohmann::ordered_json report;
    report["report"] = "level_started";
    report["level"] = levelName;
    Record(report.dump());
}

void PublisherSdk::LevelFinished(bool won, float score, std::string_view levelName,
                                 const Properties* properties) {
    nlohmann::ordered_json report;
    report["report"] = "level_finished";
    report["won"] = won;
    // Whole scores read as integers ("score":3), as the SDK's reports show them.
    if (std::floor(score) == score && std::fabs(score) < 1e9f) {
        // The size bound keeps the cast in range: 3.0 becomes 3, while 2.5 and 1e9 stay
        // floating-point.
        report["score"] = static_cast<long long>(score);
    } else {
        report["score"] = score;
    }
    report["level"] = levelName;
    report["properties"] = properties != nullptr ? nlohmann::ordered_json(*properties) : nullptr;
    Record(report.dump());
}

void PublisherSdk::Record(const std::string& line) {
    State& state = Shared();
    if (!state.instance) {
        Engine::Log::Warning("PublisherSdk: not started; report dropped: " + line);
        return;
    }
    Engine::Log::Info(line);
    std::string error;
    if (!AppendLine(AnalyticsFile(), line, error)) {
        // Later successes do not clear this, so one failed write stays visible. The observer below
        // still gets the line.
        state.lastWriteError = error;
        Engine::Log::Error("PublisherSdk: " + error);
    }
    if (state.observer) {
        state.observer(line);
    }
}

void PublisherSdk::SetAnalyticsFile(std::filesystem::path file) {
    Shared().file = std::move(file);
}

std::filesystem::path PublisherSdk::AnalyticsFile() {
    const State& state = Shared();
    if (!state.file.empty()) {
        return state.file;
    }
    return Engine::Preferences::DefaultFilePath().parent_path() / "analytics.jsonl";
}

void PublisherSdk::SetReportObserver(std::function<void(const std::string& line)> observer) {
    Shared().observer = std::move(observer);
}

const std::string& PublisherSdk::LastWriteError() {
    return Shared().lastWriteError;
}

}  // namespace Sdk

ENGINE_REGISTER_COMPONENT(Sdk::PublisherSdk);

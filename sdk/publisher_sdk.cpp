/*
 * Builds each report as a JSON object and passes it to Record, which logs it, appends it to the
 * analytics file and then hands it to the observer. The report functions are static, so the live
 * instance, the file, the observer and the last write error sit in one shared state. Creating a
 * component fills the instance place and destroying it empties the place; between the two, reports
 * are taken.
 */
#include "sdk/publisher_sdk.hpp"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "engine/core/ref.hpp"
#include "engine/data/preferences.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/runtime/file_size_signal_ignored.hpp"
#include "engine/runtime/log.hpp"

namespace Sdk {

namespace {
// Outlives the component, so the file and the observer can be set before an instance exists.
struct State {
    Engine::Ref<PublisherSdk> instance;
    std::filesystem::path file;
    std::function<void(const nlohmann::ordered_json&)> observer;
    std::string lastWriteError;
};

State& Shared() {
    static State state;
    return state;
}

// A line torn by a crash or a full disk in an earlier run would run into
// the next report: the first write to each file cuts it, once.
void CutTornTail(const std::filesystem::path& file) {
    static std::set<std::string> checked;
    // The path is entered before the check is made, so a check that fails is not tried again in
    // this run.
    if (!checked.insert(file.string()).second) {
        return;
    }
    // Opened without O_CREAT: a file that does not exist yet has no tail, and AppendLine creates
    // it.
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    struct stat status {};
    if (fd < 0) {
        return;
    }
    // Devices such as /dev/null have no stored last line to look for.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0) {
        ::close(fd);
        return;
    }
    // The last line feed, read backwards a block at a time.
    off_t end = status.st_size;
    off_t keep = -1;
    char block[4096];
    while (end > 0 && keep < 0) {
        // A file of 10000 bytes is read from 5904, then from 1808, then from 0.
        const off_t start =
            end > static_cast<off_t>(sizeof block) ? end - static_cast<off_t>(sizeof block) : 0;
        const ssize_t n = ::pread(fd, block, static_cast<std::size_t>(end - start), start);
        // After a short read the last line feed is not known for sure, so nothing is cut.
        if (n != end - start) {
            ::close(fd);
            return;
        }
        for (ssize_t i = n; i-- > 0;) {
            if (block[i] == '\n') {
                // The offset just after the line feed: with the last one at 99, keep is 100, and a
                // file of 130 bytes loses 30.
                keep = start + i + 1;
                break;
            }
        }
        end = start;
    }
    // Still -1 when there is no line feed at all: the whole file is one torn line and is cut to
    // nothing.
    keep = std::max<off_t>(keep, 0);
    if (keep < status.st_size && ::ftruncate(fd, keep) == 0) {
        Engine::Log::Warning(fmt::format(
            "PublisherSdk: {0} ended in a torn line of {1} bytes, from an earlier run; it was "
            "cut at the last whole line.",
            file.string(), status.st_size - keep));
    }
    ::close(fd);
}

// Appends the line whole or not at all: a write that fails halfway (a full
// disk, the file-size limit) is cut back, so the file keeps whole lines.
bool AppendLine(const std::filesystem::path& file, const std::string& line, std::string& error) {
    // A folder that cannot be made shows up as the failed open below, which gives the reason.
    std::error_code ignored;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    // Has to come before the size is taken below, since that size is what a failed write is cut
    // back to.
    CutTornTail(file);
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = fmt::format("{0}: cannot be opened for writing: {1}", file.string(),
                            std::strerror(errno));
        return false;
    }
    struct stat before {};
    const bool sized = ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
    const std::string whole = line + "\n";
    // With the signal ignored, a write past the file-size limit returns an error to the loop
    // instead of ending the process.
    const Engine::FileSizeSignalIgnored signalIgnored;
    std::size_t written = 0;
    while (written < whole.size()) {
        // One write may take only part of the line; the loop goes on from the first byte not yet
        // taken.
        const ssize_t n = ::write(fd, whole.data() + written, whole.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // The text is made before the cut, which could change errno.
            error = fmt::format("{0}: cannot be written: {1}", file.string(),
                                n < 0 ? std::strerror(errno) : "nothing could be written");
            if (written > 0 && sized) {
                [[maybe_unused]] const int cut = ::ftruncate(fd, before.st_size);
            }
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only at close.
    if (::close(fd) != 0) {
        error = fmt::format("{0}: cannot be written: {1}", file.string(), std::strerror(errno));
        return false;
    }
    return true;
}
}  // namespace

void PublisherSdk::OnCreate() {
    // The first instance keeps the place; a later one does not take it over while the first lives.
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
    // An ordered object keeps its keys in the order they are set, which fixes the order in the
    // line.
    nlohmann::ordered_json report;
    report["report"] = "level_started";
    report["level"] = levelName;
    Record(report);
}

void PublisherSdk::LevelFinished(bool won, float score, std::string_view levelName,
                                 const Properties* properties) {
    nlohmann::ordered_json report;
    report["report"] = "level_finished";
    report["won"] = won;
    // Whole scores read as integers ("score":3), as the SDK's reports show them.
    if (std::floor(score) == score && std::fabs(score) < 1e9f) {
        // 3.0 is written as 3 and 2.5 stays 2.5; the bound of 1e9 keeps the cast far inside the
        // range of long long.
        report["score"] = static_cast<long long>(score);
    } else {
        report["score"] = score;
    }
    report["level"] = levelName;
    report["properties"] = properties != nullptr ? nlohmann::ordered_json(*properties) : nullptr;
    Record(report);
}

void PublisherSdk::Record(const nlohmann::ordered_json& report) {
    State& state = Shared();
    const std::string line = report.dump();
    // A report dropped here reaches neither the file nor the observer.
    if (!state.instance) {
        Engine::Log::Warning("PublisherSdk: not started; report dropped: " + line);
        return;
    }
    Engine::Log::Info(line);
    std::string error;
    if (!AppendLine(AnalyticsFile(), line, error)) {
        // A later write that succeeds does not clear this, so one failure can still be seen at the
        // end of a run.
        state.lastWriteError = error;
        Engine::Log::Warning("PublisherSdk: " + error);
    }
    // The observer hears the report even when the write failed.
    if (state.observer) {
        state.observer(report);
    }
}

void PublisherSdk::SetAnalyticsFile(std::filesystem::path file) {
    Shared().file = std::move(file);
    Shared().lastWriteError.clear();  // a new file starts without a failure
}

std::filesystem::path PublisherSdk::AnalyticsFile() {
    const State& state = Shared();
    if (!state.file.empty()) {
        return state.file;
    }
    return Engine::Preferences::DefaultFilePath().parent_path() / "analytics.jsonl";
}

void PublisherSdk::SetReportObserver(
    std::function<void(const nlohmann::ordered_json& report)> observer) {
    Shared().observer = std::move(observer);
}

const std::string& PublisherSdk::LastWriteError() {
    return Shared().lastWriteError;
}

}  // namespace Sdk

ENGINE_REGISTER_COMPONENT(Sdk::PublisherSdk);

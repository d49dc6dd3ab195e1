#pragma once
// Live reload (`claw --watch`): polls the modification times of the assets
// folder's JSON files a few times a second and, when a file that the running
// level uses was saved (its scene file, a template or a material it
// instantiated), checks the new files, reloads the level through the level
// loader (same level index, label unchanged) and opens the main menu over
// it. A file with an error leaves the running level as it was; its message
// stays on screen until a save that checks out, and goes to the log (as a
// warning, so that the run goes on) and to the trace. On a platform that
// draws, the message is drawn in a band at the top of the screen.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/session/session_observer.hpp"
#include "app/tools/trace_writer.hpp"

namespace Claw {

class LiveReload final : public SessionObserver {
public:
    explicit LiveReload(TraceWriter& trace) : _trace(trace) {}
    // Takes its overlay off the renderer, also when the session never
    // reached its end.
    ~LiveReload() override;
    LiveReload(const LiveReload&) = delete;
    LiveReload& operator=(const LiveReload&) = delete;

    // Takes the files as they are when the game starts.
    void SessionStarting(GameSession& session) override;
    void EventEmitted(const EmittedEvent& event) override;
    void FrameEnded(long long frame) override;
    void SessionClosing(const SessionResult& result) override;

    // The message shown while a saved file has an error, or empty.
    const std::string& ShownError() const { return _error; }

private:
    // The files of each attempt and the error (empty on success); on
    // success once the reloaded level is in place, with the seconds from
    // the newest save to that frame.
    void Report(const std::vector<std::string>& files, const std::string& error,
                double secondsSinceSave);

    struct Stamp {
        std::int64_t modifiedNs = 0;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp> Scan() const;
    // The changed files that the running level uses.
    std::vector<std::string> UsedByLevel(const std::vector<std::string>& changed) const;
    void TryReload();

    TraceWriter& _trace;
    bool _overlay = false;
    std::map<std::string, Stamp> _stamps;
    std::chrono::steady_clock::time_point _lastPoll;
    std::vector<std::string> _pending;  // changed, waiting for a load to end
    std::int64_t _newestSaveNs = 0;
    bool _reloading = false;
    bool _loadCompleted = false;
    std::vector<std::string> _reloadFiles;
    std::string _error;
};

}  // namespace Claw

#pragma once
// The result of one run for the difficulty report (`--run-result FILE`):
// one JSON object, {"level", "result", "ended", "toys", "seconds"}, of the
// last level that ended, or of the level still playing ("unfinished",
// "timeOut") when none did. Not written when the run met bad input.

#include <string>

#include "app/session/session_observer.hpp"

namespace Claw {

class RunResultFile final : public SessionObserver {
public:
    explicit RunResultFile(std::string path) : _path(std::move(path)) {}

    void SessionStarting(GameSession& session) override { _session = &session; }
    void SessionClosing(const SessionResult& result) override;

private:
    std::string _path;
    GameSession* _session = nullptr;
};

}  // namespace Claw

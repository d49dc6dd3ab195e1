#pragma once
// The one line a headless run ends with on stdout, when it went as asked:
// levels won and lost, toys, game time, wall time and how much faster than
// real time it ran.

#include <chrono>

#include "app/session/session_observer.hpp"

namespace Claw {

class RunSummary final : public SessionObserver {
public:
    void SessionStarting(GameSession& /*session*/) override {
        _wallStart = std::chrono::steady_clock::now();
    }
    void SessionClosing(const SessionResult& result) override;

private:
    std::chrono::steady_clock::time_point _wallStart;
};

}  // namespace Claw

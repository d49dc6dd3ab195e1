#pragma once
// The run told in the log as it plays, on the desktop console and the
// browser's: each menu shown and each level's end.

#include "app/session/session_observer.hpp"

namespace Claw {

class PlayLog final : public SessionObserver {
public:
    void SessionStarting(GameSession& session) override { _session = &session; }
    void MenuShown(const std::optional<std::string>& menu) override;
    void LevelEnded(const LevelEnd& end) override;

private:
    GameSession* _session = nullptr;
};

}  // namespace Claw

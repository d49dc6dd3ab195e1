#pragma once
// PNG frames of a headless run (`--screenshot-dir DIR --screenshot-every
// N`): every N-th frame drawn and written as DIR/frame_00060.png. A frame
// that cannot be written stops the session.

#include <string>

#include "app/session/session_observer.hpp"

namespace Claw {

class Screenshots final : public SessionObserver {
public:
    Screenshots(std::string folder, long long every) : _folder(std::move(folder)), _every(every) {}

    // Refuses a folder that cannot take the frames, before the game starts.
    void SessionOpening(GameSession& session) override;
    void FrameEnded(long long frame) override;

private:
    std::string _folder;
    long long _every;
    GameSession* _session = nullptr;
};

}  // namespace Claw

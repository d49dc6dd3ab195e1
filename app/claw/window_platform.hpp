#pragma once
// The platform of the desktop game: a window of the size asked for, drawn
// every frame, with the sound device. Without a sound device the game
// plays on in silence.

#include "app/session/session_platform.hpp"

namespace Claw {

class WindowPlatform final : public SessionPlatform {
public:
    bool Open(Engine::Vec2 screen) override;
    void Close() override;
    bool Draws() const override { return true; }
};

}  // namespace Claw

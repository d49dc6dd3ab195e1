#pragma once
// What a platform supplies to a game session: the screen the game is drawn
// on and the sound it plays, opened before the game boots and closed after
// it. A new platform is one small class of this interface (see
// app/session/window_platform.cpp); its front end gives the session its loop
// and its clock.

#include "engine/math/vec.hpp"

namespace Claw {

class SessionPlatform {
public:
    virtual ~SessionPlatform() = default;

    // Before the game boots, with the screen size asked for. False when the
    // platform cannot open; it has logged an error saying why.
    virtual bool Open(Engine::Vec2 screen) = 0;
    // Once the game has booted: what is best opened after the game's data
    // was read (a headless renderer's driver loads meanwhile).
    virtual bool Booted() { return true; }
    virtual void Close() = 0;
    // Whether frames are drawn, so that a tool may draw over them.
    virtual bool Draws() const = 0;
};

}  // namespace Claw

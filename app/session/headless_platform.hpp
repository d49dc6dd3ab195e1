#pragma once
// The platform of a headless run: no window and no sound. With a screenshot
// folder it draws off-screen, the renderer opened once the game has booted
// (its driver loads meanwhile); without one nothing is drawn, and the
// screen is the size asked for only when `sizeScreen` (a replay plays on
// its recording's screen).

#include "app/session/session_platform.hpp"
#include "engine/render/rendering.hpp"

namespace Claw {

class HeadlessPlatform final : public SessionPlatform {
public:
    HeadlessPlatform(bool draws, bool sizeScreen) : _draws(draws), _sizeScreen(sizeScreen) {}

    bool Open(Engine::Vec2 screen) override;
    bool Booted() override;
    void Close() override;
    bool Draws() const override { return _draws; }

private:
    bool _draws, _sizeScreen;
    Engine::RenderOptions _render;
};

}  // namespace Claw

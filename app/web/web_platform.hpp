#pragma once
// The platform of the browser page: the page's canvas, drawn at one frame
// per animation frame, with the font baked when the page was built, and
// the browser's sound, which browsers start at the first tap.

#include "app/session/session_platform.hpp"

namespace Claw {

class WebPlatform final : public SessionPlatform {
public:
    bool Open(Engine::Vec2 screen) override;
    void Close() override;
    bool Draws() const override { return true; }
};

}  // namespace Claw

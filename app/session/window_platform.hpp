#pragma once
// The platform of a desktop game: a window of the size asked for, drawn
// every frame, with the sound device. Without a sound device the game
// plays on in silence. Without a title the window shows the application
// name.

#include <string>

#include "app/session/session_platform.hpp"

namespace Claw {

class WindowPlatform final : public SessionPlatform {
public:
    explicit WindowPlatform(std::string title = {}) : _title(std::move(title)) {}

    bool Open(Engine::Vec2 screen) override;
    void Close() override;
    bool Draws() const override { return true; }

private:
    std::string _title;
};

}  // namespace Claw

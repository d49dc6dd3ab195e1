#pragma once
// The runtime's pointer: the source it samples once per frame and what that
// frame's sample says. Engine::Input reads it.

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/input.hpp"

namespace Engine {

class PointerInput {
public:
    void SetSource(std::shared_ptr<PointerSource> source) { _source = std::move(source); }
    // Takes this frame's sample; `time` is the frame's simulated time.
    void Sample(double time);

    bool Held() const { return _sample.held; }
    bool Pressed() const { return _pressed; }
    bool Released() const { return _released; }
    Vec2 Position() const { return _sample.position; }
    const std::vector<std::string>& KeysPressed() const { return _sample.keysPressed; }

private:
    std::shared_ptr<PointerSource> _source;
    PointerSample _sample;
    bool _pressed = false;
    bool _released = false;
};

}  // namespace Engine

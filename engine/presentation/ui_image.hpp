#pragma once
// A filled rectangle in the element's screen rect, with rounded corners
// when `cornerRadius` (reference units) is set.

#include "engine/core/component.hpp"
#include "engine/math/vec.hpp"

namespace Engine {

class UiImage final : public Component {
public:
    UiImage() { _wantsUpdate = false; }

    Color4 color = Color4::White();
    float cornerRadius = 0.0f;
};

}  // namespace Engine

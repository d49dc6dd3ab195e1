#pragma once
// A filled rectangle in the element's screen rect.

#include "engine/core/component.hpp"
#include "engine/math/vec.hpp"

namespace Engine {

class UiImage final : public Component {
public:
    UiImage() { _wantsUpdate = false; }

    Color4 color = Color4::White();
};

}  // namespace Engine

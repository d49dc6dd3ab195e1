#pragma once
// How a surface looks: its colour, how glossy it is and how much it glows.
// A data asset, so that many renderers can share one authored material.

#include "engine/core/asset.hpp"
#include "engine/math/vec.hpp"

namespace Engine {

class Material : public Asset {
public:
    using Asset::Asset;

    Color4 color = Color4::White();
    // 0 matte, 1 shiny: the size and strength of the light's highlight.
    float glossiness = 0.35f;
    // Added to the lit colour: glowing parts (lamps, buttons) stay bright in shade.
    Color4 emission{0, 0, 0, 1};
};

}  // namespace Engine

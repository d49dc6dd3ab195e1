#pragma once
// Colour shortcuts.

#include "engine/math/vec.hpp"

namespace Quorvale::Ostrel::Common::Utility::Extensions {

// The r, g, b of `source` with `alpha`, not clamped.
inline Engine::Color4 WithAlpha(Engine::Color4 source, float alpha) {
    return {source.r, source.g, source.b, alpha};
}

// Sets a UI image's colour to its own colour with `alpha`. Works with any
// image type that offers Color() and SetColor(Color4).
template <class TImage>
void SetColorAlpha(TImage& image, float alpha) {
    image.SetColor(WithAlpha(image.Color(), alpha));
}

}  // namespace Quorvale::Ostrel::Common::Utility::Extensions

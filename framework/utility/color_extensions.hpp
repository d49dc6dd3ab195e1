#pragma once
// Colour shortcuts.

#include "engine/math/vec.hpp"

namespace Quorvale::Ostrel::Common::Utility::Extensions {

// The r, g, b of `source` with `alpha`, not clamped.
inline Engine::Color4 WithAlpha(Engine::Color4 source, float alpha) {
    return {source.r, source.g, source.b, alpha};
}

// Sets a UI image's colour to its own colour with `alpha`: the engine's
// UiImage, or any type with a Color4 `color` member.
template <class TImage>
requires requires(TImage& image) {
    image.color = WithAlpha(image.color, 1.0f);
}
void SetColorAlpha(TImage& image, float alpha) {
    image.color = WithAlpha(image.color, alpha);
}

}  // namespace Quorvale::Ostrel::Common::Utility::Extensions

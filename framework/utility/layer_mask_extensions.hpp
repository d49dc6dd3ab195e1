#pragma once
// Layer masks: 32-bit sets of the engine's 32 object layers.

#include <cstdint>

namespace Quorvale::Ostrel::Common::Utility::Extensions {

// Whether the bit of layer `rawLayer` is set; the layer is taken modulo 32
// (its low five bits), so 35 names layer 3.
inline bool ContainsLayerRaw(std::int32_t layerMask, int rawLayer) {
    const auto bit = static_cast<std::uint32_t>(rawLayer) & 31u;
    return ((static_cast<std::uint32_t>(layerMask) >> bit) & 1u) != 0;
}

// Whether every set bit of `shiftedLayer` is set in the mask (true for 0).
inline bool ContainsLayerShifted(std::int32_t layerMask, std::int32_t shiftedLayer) {
    const auto mask = static_cast<std::uint32_t>(layerMask);
    const auto layer = static_cast<std::uint32_t>(shiftedLayer);
    return (mask & layer) == layer;
}

}  // namespace Quorvale::Ostrel::Common::Utility::Extensions

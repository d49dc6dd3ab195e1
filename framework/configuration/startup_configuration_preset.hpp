#pragma once
// Settings applied once at start-up. A separate data asset, so that several
// platforms can share one. Authored as
//   {"$type": "StartupConfigurationPreset", "targetFrameRate": 60}

#include <cstdint>

#include "engine/core/asset.hpp"

namespace Quorvale::Ostrel::Common::Configuration {

class StartupConfigurationPreset final : public Engine::Asset {
public:
    // Authored: the frame rate to request from the engine, passed unchanged
    // (-1 asks for the platform's default rate).
    std::int32_t targetFrameRate = -1;

    std::int32_t TargetFrameRate() const { return targetFrameRate; }
};

}  // namespace Quorvale::Ostrel::Common::Configuration

#pragma once
// What the splash screen loads when its sequence ends.

#include <cstdint>

namespace Quorvale::Ostrel::Common::SplashScreen {

enum class SplashSceneLoadBehaviour : std::int32_t {
    Disabled = 0,                // load nothing
    SceneWithBuildIndexOne = 1,  // the scene with build index 1
    CustomScene = 2,             // the authored SceneToLoad
};

}  // namespace Quorvale::Ostrel::Common::SplashScreen

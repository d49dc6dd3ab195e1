#pragma once
// The four moments of the splash sequence, in order.

#include <cstdint>

namespace Quorvale::Ostrel::Common::SplashScreen {

enum class SplashScreenLifetimeStage : std::int32_t {
    BeforeFadeIn = 0,
    AfterFadeIn = 1,
    BeforeFadeOut = 2,
    AfterFadeOut = 3,
};

}  // namespace Quorvale::Ostrel::Common::SplashScreen

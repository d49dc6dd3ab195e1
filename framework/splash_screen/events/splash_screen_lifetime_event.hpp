#pragma once
// Emitted by SplashScreenController, with itself as sender, at each stage of
// the splash sequence, before that stage's templates are instantiated.

#include <tuple>

#include "framework/splash_screen/splash_screen_lifetime_stage.hpp"
#include "framework/utility/object_summary.hpp"

namespace Quorvale::Ostrel::Common::SplashScreen::Events {

class SplashScreenLifetimeEvent {
public:
    explicit SplashScreenLifetimeEvent(SplashScreenLifetimeStage lifetimeStage)
        : LifetimeStage(lifetimeStage) {}

    const SplashScreenLifetimeStage LifetimeStage;

    static auto SummaryMembers() {
        return std::tuple{
            Utility::SummaryMember("LifetimeStage", &SplashScreenLifetimeEvent::LifetimeStage)};
    }
};

}  // namespace Quorvale::Ostrel::Common::SplashScreen::Events

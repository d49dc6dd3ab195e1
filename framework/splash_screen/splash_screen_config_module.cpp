/*
 * Supplies the splash screen's settings as an asset: it maps each lifetime stage to its list of
 * templates and registers the asset's fields, and the two enums, under the names used in authored
 * data. Timing, easing and scene choice have no logic here; they are only registered.
 */
#include "framework/splash_screen/splash_screen_config_module.hpp"

#include "engine/data/type_registry.hpp"
#include "framework/core/ostrel_common_exception.hpp"

namespace Quorvale::Ostrel::Common::SplashScreen {

// Returns a reference to the module's own list without copying, so it is valid only while the
// module lives. An empty list is returned like any other.
const SplashScreenConfigModule::Templates& SplashScreenConfigModule::GetTemplatesToInstantiate(
    SplashScreenLifetimeStage lifetimeStage) const {
    switch (lifetimeStage) {
        case SplashScreenLifetimeStage::BeforeFadeIn:
            return templatesToInstantiateBeforeFadeIn;
        case SplashScreenLifetimeStage::AfterFadeIn:
            return templatesToInstantiateAfterFadeIn;
        case SplashScreenLifetimeStage::BeforeFadeOut:
            return templatesToInstantiateBeforeFadeOut;
        case SplashScreenLifetimeStage::AfterFadeOut:
            return templatesToInstantiateAfterFadeOut;
    }
    // Reached only by a value outside the four stages. A new stage needs a case above, a list of
    // its own and an entry in the enum registration below.
    throw Core::OstrelCommonException::FromArgumentOutOfRange("lifetimeStage", lifetimeStage);
}

using SplashStage = SplashScreenLifetimeStage;
// Pairs each text name with its enumerator explicitly, so reordering the enumerators does not
// change what a name means.
ENGINE_REGISTER_ENUM(SplashScreenLifetimeStage, {"BeforeFadeIn", SplashStage::BeforeFadeIn},
                     {"AfterFadeIn", SplashStage::AfterFadeIn},
                     {"BeforeFadeOut", SplashStage::BeforeFadeOut},
                     {"AfterFadeOut", SplashStage::AfterFadeOut});
using LoadBehaviour = SplashSceneLoadBehaviour;
// Registered here because the enum's header contains only the type; the SceneLoadBehaviour field
// below uses it.
ENGINE_REGISTER_ENUM(SplashSceneLoadBehaviour, {"Disabled", LoadBehaviour::Disabled},
                     {"SceneWithBuildIndexOne", LoadBehaviour::SceneWithBuildIndexOne},
                     {"CustomScene", LoadBehaviour::CustomScene});

// A field missing from this list would keep its in-class default, since registration is what
// connects a name to a member.
ENGINE_REGISTER_ASSET(SplashScreenConfigModule,
                      field("FadeInDuration", &SplashScreenConfigModule::fadeInDuration),
                      field("WaitDuration", &SplashScreenConfigModule::waitDuration),
                      field("FadeOutDuration", &SplashScreenConfigModule::fadeOutDuration),
                      field("FadeInEase", &SplashScreenConfigModule::fadeInEase),
                      field("FadeOutEase", &SplashScreenConfigModule::fadeOutEase),
                      field("TemplatesToInstantiateBeforeFadeIn",
                            &SplashScreenConfigModule::templatesToInstantiateBeforeFadeIn),
                      field("TemplatesToInstantiateAfterFadeIn",
                            &SplashScreenConfigModule::templatesToInstantiateAfterFadeIn),
                      field("TemplatesToInstantiateBeforeFadeOut",
                            &SplashScreenConfigModule::templatesToInstantiateBeforeFadeOut),
                      field("TemplatesToInstantiateAfterFadeOut",
                            &SplashScreenConfigModule::templatesToInstantiateAfterFadeOut),
                      field("SceneLoadBehaviour", &SplashScreenConfigModule::sceneLoadBehaviour),
                      field("SceneToLoad", &SplashScreenConfigModule::sceneToLoad));

}  // namespace Quorvale::Ostrel::Common::SplashScreen

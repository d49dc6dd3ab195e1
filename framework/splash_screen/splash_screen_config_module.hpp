/*
 * Holds the designer's settings for the splash sequence: fade times and eases, the hold time, four
 * template arrays and the choice of next scene. SplashScreenController reaches the instance
 * through Config() and asks again at each step instead of keeping a copy, so a setting changed
 * while the splash runs applies to the steps still to come. With the defaults the fades and the
 * hold add up to 0.5 + 2.0 + 0.5 = 3 seconds.
 */
#pragma once
// SplashScreenConfigModule: the authored settings of the splash sequence.

#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/math/ease_kind.hpp"
#include "engine/scene/object_template.hpp"
#include "framework/module_management/singleton_module.hpp"
#include "framework/splash_screen/splash_scene_load_behaviour.hpp"
#include "framework/splash_screen/splash_screen_lifetime_stage.hpp"

namespace Quorvale::Ostrel::Common::SplashScreen {

class SplashScreenConfigModule final
    : public ModuleManagement::SingletonModule<SplashScreenConfigModule> {
public:
    static constexpr const char* TypeName = "SplashScreenConfigModule";
    using Templates = std::vector<Engine::Ref<Engine::ObjectTemplate>>;

    float FadeInDuration() const { return fadeInDuration; }
    float WaitDuration() const { return waitDuration; }
    float FadeOutDuration() const { return fadeOutDuration; }
    Engine::EaseKind FadeInEase() const { return fadeInEase; }
    Engine::EaseKind FadeOutEase() const { return fadeOutEase; }
    SplashSceneLoadBehaviour SceneLoadBehaviour() const { return sceneLoadBehaviour; }
    // The scene's path.
    const std::string& SceneToLoad() const { return sceneToLoad; }

    // The stage's own array (not a copy). Another value raises the
    // "lifetimeStage" out-of-range error.
    const Templates& GetTemplatesToInstantiate(SplashScreenLifetimeStage lifetimeStage) const;

    // Authored.
    float fadeInDuration = 0.5f;
    // Counted from the end of the fade-in, so time spent creating the AfterFadeIn templates is
    // part of it.
    float waitDuration = 2.0f;
    float fadeOutDuration = 0.5f;
    Engine::EaseKind fadeInEase = Engine::EaseKind::Linear;
    Engine::EaseKind fadeOutEase = Engine::EaseKind::Linear;
    // Instantiated in array order; an empty entry is skipped.
    Templates templatesToInstantiateBeforeFadeIn;
    Templates templatesToInstantiateAfterFadeIn;
    Templates templatesToInstantiateBeforeFadeOut;
    Templates templatesToInstantiateAfterFadeOut;
    SplashSceneLoadBehaviour sceneLoadBehaviour = SplashSceneLoadBehaviour::SceneWithBuildIndexOne;
    // The controller reads it only when sceneLoadBehaviour is CustomScene.
    std::string sceneToLoad;
};

}  // namespace Quorvale::Ostrel::Common::SplashScreen

/*
 * Finds a way to read and write the logo's opacity, then plays the splash as one coroutine. Start
 * settles the accessor pair first, because both fades reach the logo only through it. The
 * coroutine alternates stage announcements with waits, prepares the next scene before the first
 * fade and loads it after the last stage. Configuration is fetched from the module at each step
 * instead of being kept, so a step uses the values current when it begins. Extra opacity types sit
 * in a process-wide table that has to be filled before Start looks there.
 */
#include "framework/splash_screen/splash_screen_controller.hpp"

#include <fmt/format.h>

#include <unordered_map>

#include "engine/data/type_registry.hpp"
#include "engine/presentation/ui_group.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/time.hpp"
#include "engine/scene/object_template.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/tweening/tweens.hpp"
#include "framework/core/ostrel_common_exception.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "framework/splash_screen/events/splash_screen_lifetime_event.hpp"

namespace Quorvale::Ostrel::Common::SplashScreen {

namespace {

// A function-local static is built on first use, so registrations made by static initialisers in
// other source files work whatever order those run in.
std::unordered_map<std::type_index, SplashScreenController::OpacityAccess (*)(Engine::Component&)>&
OpacityTypes() {
    static std::unordered_map<std::type_index,
                              SplashScreenController::OpacityAccess (*)(Engine::Component&)>
        types;
    return types;
}

const char* BehaviourName(SplashSceneLoadBehaviour behaviour) {
    switch (behaviour) {
        case SplashSceneLoadBehaviour::Disabled:
            return "Disabled";
        case SplashSceneLoadBehaviour::SceneWithBuildIndexOne:
            return "SceneWithBuildIndexOne";
        case SplashSceneLoadBehaviour::CustomScene:
            return "CustomScene";
    }
    return "";
}

// The behaviour and path are logged before the load is requested, so the log shows the choice even
// if loading fails.
void LoadWithLog(SplashSceneLoadBehaviour behaviour, const std::string& path) {
    Engine::Log::Info(fmt::format("{0}: {1} is {2}. Will load scene at {3}.",
                                  "SplashScreenController", "SceneLoadBehaviour",
                                  BehaviourName(behaviour), path));
    Engine::SceneManager::LoadScene(path);
}

}  // namespace

// A second registration for the same type replaces the first. The constant result lets a call
// initialise a static variable.
bool SplashScreenController::AddOpacityType(std::type_index type, OpacityFactory factory) {
    OpacityTypes()[type] = factory;
    return true;
}

void SplashScreenController::Start() {
    // Only the setter is tested: an accessor with just a getter counts as unset and is overwritten
    // when the logo's type is known. With no logo, or one of an unknown type, both functions stay
    // empty; reads then give 0, writes do nothing, and the stages still run.
    if (!logoOpacity.set) {
        if (Engine::Component* group = logo.Get()) {
            // The cast also accepts classes derived from UiGroup, while the table lookup below
            // matches the exact runtime type. A subclass of a registered type therefore needs its
            // own registration.
            if (auto* uiGroup = dynamic_cast<Engine::UiGroup*>(group)) {
                Engine::Ref<Engine::UiGroup> ref(uiGroup);
                // The closures hold a Ref because the group can be destroyed in mid-fade; from
                // then on reads give 0 and writes are dropped.
                logoOpacity = {[ref] { return ref ? ref->alpha : 0.0f; },
                               [ref](float a) {
                                   if (ref) {
                                       ref->alpha = a;
                                   }
                               }};
            } else if (const auto found = OpacityTypes().find(typeid(*group));
                       found != OpacityTypes().end()) {
                logoOpacity = found->second(*group);
            }
        }
    }
    StartRoutine(Sequence(Engine::Ref<SplashScreenController>(this)));
}

float SplashScreenController::LogoOpacity() const {
    return logoOpacity.get ? logoOpacity.get() : 0.0f;
}

void SplashScreenController::SetLogoOpacity(float value) {
    if (logoOpacity.set) {
        logoOpacity.set(value);
    }
}

void SplashScreenController::HandleLifetimeStage(SplashScreenLifetimeStage lifetimeStage) {
    EventBus::EventBus<Events::SplashScreenLifetimeEvent>::Emit(
        this, Events::SplashScreenLifetimeEvent(lifetimeStage));
    // Copied: a template's own callbacks may change the authored array.
    const auto templates = Config().GetTemplatesToInstantiate(lifetimeStage);
    for (const auto& objectTemplate : templates) {
        // An unset entry in the array is skipped, and the rest are still instantiated.
        if (const Engine::ObjectTemplate* t = objectTemplate.Get()) {
            Engine::Instantiate(*t);
        }
    }
}

// A routine on the controller: ends with it. Takes only a Ref, never a
// reference, across its waits.
Engine::Routine SplashScreenController::Sequence(Engine::Ref<SplashScreenController> self) {
    // The controller is its fades' target, so they die with it and their
    // calls may take it directly: captures that need no allocation.
    SplashScreenController* const splash = self.Get();
    self->HandleLifetimeStage(SplashScreenLifetimeStage::BeforeFadeIn);
    // Set after the first stage is handled, so an opacity changed during that stage is overwritten
    // and the fade starts from 0.
    self->SetLogoOpacity(0.0f);
    // The scene that follows is built while the splash shows.
    switch (Config().SceneLoadBehaviour()) {
        case SplashSceneLoadBehaviour::SceneWithBuildIndexOne:
            // Index 1 exists only with at least two scenes in the list; with fewer, nothing is
            // prepared.
            if (const auto& buildList = Engine::SceneManager::BuildList(); buildList.size() > 1) {
                Engine::SceneManager::PrepareScene(buildList[1]);
            }
            break;
        case SplashSceneLoadBehaviour::CustomScene:
            Engine::SceneManager::PrepareScene(Config().SceneToLoad());
            break;
        case SplashSceneLoadBehaviour::Disabled:
            break;
    }
    {
        const SplashScreenConfigModule& config = Config();
        Engine::Tween fadeIn =
            Engine::Tweens::Fade([splash] { return splash->LogoOpacity(); },
                                 [splash](float a) { splash->SetLogoOpacity(a); }, 1.0f,
                                 config.FadeInDuration())
                .SetEase(config.FadeInEase())
                .SetTarget(Engine::Ref<Engine::Object>(self.Get()));
        // Waited for through a reference into this routine's frame, which
        // the check fits in without allocating (a tween's own wait holds a
        // copy of its handle).
        co_await Engine::WaitUntil([&fadeIn] { return !fadeIn.IsActive() || fadeIn.IsComplete(); });
    }
    // Destroying the controller kills the fade, which also satisfies the wait above, so self is
    // tested before it is used again.
    if (!self) {
        co_return;
    }

    // Taken before the stage is handled, so time spent instantiating its templates counts towards
    // the hold. At clock 10.0 with a wait of 2, the deadline is 12.0; if the templates take 0.5,
    // about 1.5 remains.
    const double deadline = Engine::Time::RealtimeSinceStartup() + Config().WaitDuration();
    self->HandleLifetimeStage(SplashScreenLifetimeStage::AfterFadeIn);
    co_await Engine::WaitUntil(
        [deadline] { return Engine::Time::RealtimeSinceStartup() > deadline; });

    self->HandleLifetimeStage(SplashScreenLifetimeStage::BeforeFadeOut);
    {
        const SplashScreenConfigModule& config = Config();
        Engine::Tween fadeOut =
            Engine::Tweens::Fade([splash] { return splash->LogoOpacity(); },
                                 [splash](float a) { splash->SetLogoOpacity(a); }, 0.0f,
                                 config.FadeOutDuration())
                .SetEase(config.FadeOutEase())
                .SetTarget(Engine::Ref<Engine::Object>(self.Get()));
        // Both tests are needed: a killed fade stops being active without completing, and a
        // completed one may still be active.
        co_await Engine::WaitUntil(
            [&fadeOut] { return !fadeOut.IsActive() || fadeOut.IsComplete(); });
    }
    if (!self) {
        co_return;
    }

    self->HandleLifetimeStage(SplashScreenLifetimeStage::AfterFadeOut);
    // Read again after the last stage, so the value at this moment decides what is loaded,
    // whichever scene was prepared earlier.
    const SplashSceneLoadBehaviour behaviour = Config().SceneLoadBehaviour();
    switch (behaviour) {
        case SplashSceneLoadBehaviour::SceneWithBuildIndexOne: {
            const auto& buildList = Engine::SceneManager::BuildList();
            const std::string path = buildList.size() > 1 ? buildList[1] : std::string();
            LoadWithLog(behaviour, path);
            co_return;
        }
        case SplashSceneLoadBehaviour::CustomScene:
            LoadWithLog(behaviour, Config().SceneToLoad());
            co_return;
        // The routine ends here with the splash scene still loaded and the logo faded out.
        case SplashSceneLoadBehaviour::Disabled:
            Engine::Log::Info(
                fmt::format("{0}: {1} is {2}. Will not perform any scene load operations.",
                            "SplashScreenController", "SceneLoadBehaviour", "Disabled"));
            co_return;
    }
    // Each named behaviour returns above, so this is reached only by a value outside the
    // enumeration, and only after the whole splash has played.
    throw Core::OstrelCommonException::FromArgumentOutOfRange("SceneLoadBehaviour", behaviour);
}

// Only the logo is authored data; logoOpacity holds functions, which can be supplied from code
// alone.
ENGINE_REGISTER_COMPONENT(SplashScreenController, field("logo", &SplashScreenController::logo));

}  // namespace Quorvale::Ostrel::Common::SplashScreen

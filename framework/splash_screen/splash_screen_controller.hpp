#pragma once
// SplashScreenController: in the splash scene, fades the logo group in,
// holds it (in real time), fades it out and loads the next scene, announcing
// each of the four stages on the event bus before instantiating that stage's
// templates. The sequence runs once, as the controller's start routine.
//
// `logo` is the UI group (Engine::UiGroup) whose opacity is faded; another
// component type can be made fadable with RegisterOpacityType<T>() (T
// offering Alpha() and SetAlpha(float)), or code may set `logoOpacity`.

#include <functional>
#include <typeindex>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/routine/routine.hpp"
#include "framework/splash_screen/splash_screen_config_module.hpp"

namespace Quorvale::Ostrel::Common::SplashScreen {

class SplashScreenController : public Engine::Component {
public:
    SplashScreenController() = default;

    // The registered module; raises its no-instance error when none is.
    static SplashScreenConfigModule& Config() { return SplashScreenConfigModule::Instance(); }

    // Designer-set.
    Engine::Ref<Engine::Component> logo;

    // How the logo's opacity is read and written; filled from `logo` at start
    // unless set by code.
    struct OpacityAccess {
        std::function<float()> get;
        std::function<void(float)> set;
    };
    OpacityAccess logoOpacity;

    template <class T>
    static bool RegisterOpacityType() {
        return AddOpacityType(typeid(T), [](Engine::Component& c) {
            Engine::Ref<T> group(dynamic_cast<T*>(&c));
            return OpacityAccess{[group] { return group ? group->Alpha() : 0.0f; },
                                 [group](float a) {
                                     if (group) {
                                         group->SetAlpha(a);
                                     }
                                 }};
        });
    }

protected:
    void Start() override;

private:
    using OpacityFactory = OpacityAccess (*)(Engine::Component&);
    static bool AddOpacityType(std::type_index type, OpacityFactory factory);
    static Engine::Routine Sequence(Engine::Ref<SplashScreenController> self);
    void HandleLifetimeStage(SplashScreenLifetimeStage lifetimeStage);
    void SetLogoOpacity(float value);
    float LogoOpacity() const;
};

}  // namespace Quorvale::Ostrel::Common::SplashScreen

#pragma once
// Applies the startup preset of the platform the game runs on, once, in its
// first boot pass: a platform entry wins, then the editor preset when running
// inside the editor, then the fallback (with a warning). Authored as
//   {"$type": "StartupConfigurator", "fallbackPreset": "presets/default.json",
//    "editorPreset": null, "platformPresets": {"Android": "presets/phone.json"}}

#include <map>
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/runtime/application.hpp"
#include "framework/configuration/startup_configuration_preset.hpp"
#include "framework/module_management/singleton_module.hpp"

namespace Quorvale::Ostrel::Common::Configuration {

class StartupConfigurator final : public ModuleManagement::SingletonModule<StartupConfigurator> {
public:
    static constexpr std::string_view TypeName = "StartupConfigurator";

    // Authored, in this order.
    Engine::Ref<StartupConfigurationPreset> editorPreset;
    Engine::Ref<StartupConfigurationPreset> fallbackPreset;  // must be set
    std::map<Engine::RuntimePlatform, Engine::Ref<StartupConfigurationPreset>> platformPresets;

    // The preset for that platform and editor flag, with its log line. Raises
    // OstrelCommonException when the fallback is needed but not set. Init
    // uses the running platform; tools and tests may ask for others.
    const StartupConfigurationPreset& ChoosePreset(Engine::RuntimePlatform platform,
                                                   bool isEditor) const;

protected:
    // Sets the engine's target frame rate from the chosen preset.
    void Init() override;

private:
    static void ApplyPreset(const StartupConfigurationPreset& config);
};

}  // namespace Quorvale::Ostrel::Common::Configuration

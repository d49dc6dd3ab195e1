/*
 * Picks a start-up preset and hands its frame rate to the engine. Init runs the base module's
 * Init, asks ChoosePreset for the preset of the running platform, and passes the result to
 * ApplyPreset. The registrations at the end tie the authored field names to the members that
 * ChoosePreset reads.
 */
#include "framework/configuration/startup_configurator.hpp"

#include <fmt/format.h>

#include "engine/data/type_registry.hpp"
#include "engine/runtime/log.hpp"
#include "framework/core/ostrel_common_exception.hpp"

namespace Quorvale::Ostrel::Common::Configuration {

const StartupConfigurationPreset& StartupConfigurator::ChoosePreset(
    Engine::RuntimePlatform platform, bool isEditor) const {
    // A platform entry whose reference is null counts as no entry, so the search moves on to the
    // editor preset and the fallback.
    if (auto found = platformPresets.find(platform); found != platformPresets.end()) {
        if (const StartupConfigurationPreset* preset = found->second.Get()) {
            Engine::Log::Info(fmt::format("{0}: using platform preset for {1}", TypeName,
                                          Engine::PlatformName(platform)));
            return *preset;
        }
    }
    if (isEditor && editorPreset) {
        Engine::Log::Info("StartupConfigurator: using editorPreset");
        return *editorPreset;
    }
    // Logged before the null check, so the warning also precedes the exception when no fallback is
    // set.
    Engine::Log::Warning("StartupConfigurator: using fallbackPreset");
    if (!fallbackPreset) {
        throw Core::OstrelCommonException(
            "StartupConfigurator: fallbackPreset is not set! Assign the preset to use when no "
            "other preset applies.");
    }
    return *fallbackPreset;
}

void StartupConfigurator::Init() {
    // The base Init has already run if ChoosePreset throws; the frame rate is then left untouched.
    SingletonModule::Init();
    ApplyPreset(ChoosePreset(Engine::Application::Platform(), Engine::Application::IsEditor()));
}

void StartupConfigurator::ApplyPreset(const StartupConfigurationPreset& config) {
    Engine::Application::SetTargetFrameRate(config.TargetFrameRate());
}

}  // namespace Quorvale::Ostrel::Common::Configuration

using Quorvale::Ostrel::Common::Configuration::StartupConfigurationPreset;
using Quorvale::Ostrel::Common::Configuration::StartupConfigurator;

// The quoted names are the keys used in authored JSON, so renaming one means updating the existing
// assets too.
ENGINE_REGISTER_ASSET(StartupConfigurationPreset,
                      field("targetFrameRate", &StartupConfigurationPreset::targetFrameRate));
ENGINE_REGISTER_ASSET(StartupConfigurator,
                      field("editorPreset", &StartupConfigurator::editorPreset),
                      field("fallbackPreset", &StartupConfigurator::fallbackPreset),
                      field("platformPresets", &StartupConfigurator::platformPresets));

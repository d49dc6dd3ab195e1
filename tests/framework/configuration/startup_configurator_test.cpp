/*
 * Checks how a startup configurator picks one of its presets and what frame rate comes of it. A
 * table covers the choice itself: an entry for the platform first, then the editor preset when in
 * the editor, then the fallback, each with its log line. Further tests go through a module
 * registry's Bootstrap, which applies the chosen rate to the application, and through JSON assets
 * that refer to presets by path.
 */
#include "framework/configuration/startup_configurator.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/data/resources.hpp"
#include "framework/core/ostrel_common_exception.hpp"
#include "framework/module_management/module_registry.hpp"
#include "framework/support/asset_folder_fixture.hpp"
#include "support/engine_fixture.hpp"

namespace {

using Engine::RuntimePlatform;
using Quorvale::Ostrel::Common::Configuration::StartupConfigurationPreset;
using Quorvale::Ostrel::Common::Configuration::StartupConfigurator;
using Level = Engine::Log::Level;

class StartupConfiguratorTest : public EngineTest {
protected:
    // Each preset sits in its own allocation, so the addresses given to the configurator stay good
    // when a later call grows the vector. The fixture keeps ownership.
    StartupConfigurationPreset& Preset(int rate) {
        presets.push_back(std::make_unique<StartupConfigurationPreset>());
        presets.back()->targetFrameRate = rate;
        return *presets.back();
    }

    StartupConfigurator configurator;
    std::vector<std::unique_ptr<StartupConfigurationPreset>> presets;
};

struct ChoiceCase {
    // Also becomes the test name through the generator at the end of the table, so labels must be
    // unique and made of letters and digits, without spaces.
    const char* label;
    bool platformEntry;
    bool editorPreset;
    bool isEditor;
    int rate;
    // Info when a platform or editor preset is found, Warning when the choice drops to the
    // fallback.
    Level level;
    std::string line;
};

// Cases print as their name in test names and messages.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.label;
}

class PresetChoice : public StartupConfiguratorTest,
                     public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(PresetChoice, PlatformThenEditorThenFallback) {
    const ChoiceCase& c = GetParam();
    configurator.fallbackPreset = &Preset(30);
    if (c.editorPreset) {
        configurator.editorPreset = &Preset(144);
    }
    if (c.platformEntry) {
        configurator.platformPresets[RuntimePlatform::Android] = &Preset(60);
    }
    EXPECT_EQ(configurator.ChoosePreset(RuntimePlatform::Android, c.isEditor).TargetFrameRate(),
              c.rate);
    // Fatal on failure, so that reading entry 0 below cannot go past an empty list. One choice
    // writes exactly one entry.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0], (Engine::Log::Entry{c.level, c.line}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PresetChoice, ::testing::Values(
    ChoiceCase{"PlatformWinsInTheEditor", true, true, true, 60, Level::Info, "StartupConfigurator: using platform preset for Android"},
    ChoiceCase{"PlatformOutsideTheEditor", true, false, false, 60, Level::Info, "StartupConfigurator: using platform preset for Android"},
    ChoiceCase{"EditorPresetInTheEditor", false, true, true, 144, Level::Info, "StartupConfigurator: using editorPreset"},
    ChoiceCase{"EditorPresetOutsideTheEditor", false, true, false, 30, Level::Warning, "StartupConfigurator: using fallbackPreset"},
    ChoiceCase{"NothingButTheFallback", false, false, true, 30, Level::Warning, "StartupConfigurator: using fallbackPreset"}),
    [](const auto& param) { return std::string(param.param.label); });
// clang-format on

TEST_F(StartupConfiguratorTest, InitAppliesThePresetOfTheRunningPlatformOnce) {
    configurator.fallbackPreset = &Preset(30);
    StartupConfigurationPreset& shared = Preset(90);
    // One preset serves two platforms: Bootstrap takes the LinuxPlayer entry, giving 90 and not
    // the fallback's 30, and the WebGLPlayer query ends at the same preset.
    configurator.platformPresets[RuntimePlatform::LinuxPlayer] = &shared;
    configurator.platformPresets[RuntimePlatform::WebGLPlayer] = &shared;
    Quorvale::Ostrel::Common::ModuleManagement::ModuleRegistry registry;
    registry.modules = {&configurator};
    registry.Bootstrap();
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 90);
    EXPECT_TRUE(log.Sink().Contains(Level::Info,
                                    "StartupConfigurator: using platform preset for LinuxPlayer"));
    EXPECT_EQ(configurator.ChoosePreset(RuntimePlatform::WebGLPlayer, false).TargetFrameRate(), 90);
}

// No preset of any kind is set, so Bootstrap has to raise before it touches the frame rate, and
// the rate read beforehand must still hold.
TEST_F(StartupConfiguratorTest, AMissingFallbackStopsTheBootAtThisModule) {
    Quorvale::Ostrel::Common::ModuleManagement::ModuleRegistry registry;
    registry.modules = {&configurator};
    const int before = Engine::Application::TargetFrameRate();
    EXPECT_THROW(registry.Bootstrap(), Quorvale::Ostrel::Common::Core::OstrelCommonException);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), before);
}

class AuthoredStartupConfigurator : public FrameworkAssetTest {};

TEST_F(AuthoredStartupConfigurator, ReadsPresetsByPlatformName) {
    Write("presets/phone.json",
          R"({"$type": "StartupConfigurationPreset", "targetFrameRate": 60})");
    Write("presets/default.json",
          R"({"$type": "StartupConfigurationPreset", "targetFrameRate": -1})");
    Write("modules/startup.json", R"({"$type": "StartupConfigurator",
        "fallbackPreset": "presets/default.json", "editorPreset": null,
        "platformPresets": {"Android": "presets/phone.json", "IPhonePlayer": "presets/phone.json"}})");
    // The files have to be written before this load, which turns the preset paths into presets and
    // the keys into platform values.
    auto& configurator = Engine::Resources::Load<StartupConfigurator>("modules/startup.json");
    EXPECT_EQ(configurator.platformPresets.size(), 2u);
    EXPECT_EQ(configurator.ChoosePreset(RuntimePlatform::IPhonePlayer, false).TargetFrameRate(),
              60);
    // LinuxPlayer has no entry and the call is made for outside the editor, so the fallback
    // answers and its -1 comes through unchanged.
    EXPECT_EQ(configurator.ChoosePreset(RuntimePlatform::LinuxPlayer, false).TargetFrameRate(), -1);
}

}  // namespace

/*
 * Tests the way from JSON assets to booted modules. A test writes files into an asset folder and
 * runs the start-up hooks, which look for the one ModuleRegistry and boot the modules that it
 * lists. A probe module records its passes in a global list, and the logged errors are compared
 * word for word. The lookup helper is also called directly, where a failure is raised and not
 * logged.
 */
#include "framework/module_management/bootstrapper.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/type_registry.hpp"
#include "engine/runtime/startup_hooks.hpp"
#include "framework/event_bus/event_bus_config_module.hpp"
#include "framework/module_management/singleton_module.hpp"
#include "framework/support/asset_folder_fixture.hpp"
#include "framework/utility/resource_extensions.hpp"

namespace {

using Engine::Log::Level;
using Quorvale::Ostrel::Common::Core::OstrelCommonException;
using Quorvale::Ostrel::Common::EventBus::EventBusConfigModule;
using Quorvale::Ostrel::Common::ModuleManagement::SingletonModule;
using Quorvale::Ostrel::Common::Utility::Utils::LoadSingleResource;

// Global because the probe is created from its asset file, so a test has no object to which it
// could hand a journal.
std::vector<std::string> g_passes;

// Reaches the event bus settings, listed before it, in its first pass.
class BootProbe final : public SingletonModule<BootProbe> {
public:
    std::string label;

protected:
    // Instance() raises for a module that is not registered yet, so the settings must be listed
    // first. The recorded digit also shows that their fields had already been read.
    void Init() override {
        g_passes.push_back(
            label + ".Init logEmit=" + (EventBusConfigModule::Instance().LogEmit() ? "1" : "0"));
    }
    void InitSecondPass() override { g_passes.push_back(label + ".InitSecondPass"); }
};

// Makes the type name in the files resolve to this class and binds the JSON field to the member.
ENGINE_REGISTER_ASSET(BootProbe, field("label", &BootProbe::label));

class Boot : public FrameworkAssetTest {
protected:
    // The list outlives a single test, so entries from an earlier one have to go first.
    Boot() { g_passes.clear(); }

    // The start-up hooks of this program: the framework's boot only.
    void RunStartupHooks() { Engine::StartupHooks::RunAll(); }

    std::vector<std::string> ErrorTexts() {
        std::vector<std::string> out;
        for (const auto& e : log.Entries()) {
            if (e.level == Level::Error) {
                out.push_back(e.text);
            }
        }
        return out;
    }
};

TEST_F(Boot, TheStartupHookBootsTheRegistryOfTheResourceStore) {
    // The field defaults to true, as the lookup test shows, so the 0 in the recorded pass proves
    // that this value came from the file.
    Write("modules/event_bus.json", R"({"$type": "EventBusConfigModule", "logEmit": false})");
    Write("modules/probe.json", R"({"$type": "BootProbe", "label": "probe"})");
    Write(
        "registry.json",
        R"({"$type": "ModuleRegistry", "modules": ["modules/event_bus.json", "modules/probe.json"]})");

    RunStartupHooks();

    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{});
    EXPECT_EQ(g_passes, (std::vector<std::string>{"probe.Init logEmit=0", "probe.InitSecondPass"}));
    EXPECT_FALSE(EventBusConfigModule::Instance().LogEmit());
    EXPECT_EQ(BootProbe::Instance().label, "probe");
}

TEST_F(Boot, NoRegistryBootsNothing) {
    // A module asset alone is not enough: without a registry that lists it, it is not booted.
    Write("modules/probe.json", R"({"$type": "BootProbe", "label": "probe"})");
    RunStartupHooks();
    EXPECT_EQ(ErrorTexts(), (std::vector<std::string>{
                                "No instances of ModuleRegistry found! Make sure an instance "
                                "exists under the root of a Resources folder."}));
    EXPECT_TRUE(g_passes.empty());
}

TEST_F(Boot, TwoRegistriesBootNothing) {
    Write("modules/probe.json", R"({"$type": "BootProbe", "label": "probe"})");
    Write("a/registry.json", R"({"$type": "ModuleRegistry", "modules": ["modules/probe.json"]})");
    // Even an empty second registry makes the choice ambiguous, so the modules of the first one
    // are not booted either.
    Write("b/registry.json", R"({"$type": "ModuleRegistry", "modules": []})");
    RunStartupHooks();
    EXPECT_EQ(ErrorTexts(),
              (std::vector<std::string>{
                  "Multiple instances of ModuleRegistry found! Make sure there is only one "
                  "instance under the roots of all Resources folders combined."}));
    EXPECT_TRUE(g_passes.empty());
}

TEST_F(Boot, LoadSingleResourceIgnoresOtherTypesAndLooksUnderThePath) {
    Write("x/probe.json", R"({"$type": "BootProbe", "label": "x"})");
    Write("x/event_bus.json", R"({"$type": "EventBusConfigModule"})");
    Write("y/probe.json", R"({"$type": "BootProbe", "label": "y"})");
    EXPECT_EQ(LoadSingleResource<BootProbe>("x").label, "x");
    // An empty path searches the whole folder tree. The file sets no field, so the default is
    // read.
    EXPECT_TRUE(LoadSingleResource<EventBusConfigModule>("").LogEmit());
    // From the root both probes are found, x and y, and two matches raise just as the hook refuses
    // two registries.
    EXPECT_THROW(LoadSingleResource<BootProbe>(""), OstrelCommonException);
}

}  // namespace

/*
 * Boots the framework from asset files that each test writes into a folder, then checks which
 * module passes ran and which errors were logged. Most tests go through the start-up hooks, whose
 * false result comes with one error line; one starts whole runtimes instead, and the last calls
 * the resource lookup directly. BootProbe is the module under observation: it notes its passes in
 * a global list that the fixture empties before each test.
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

// Global because the probes are created from files by the boot, where a test has no object to hand
// them a list.
std::vector<std::string> g_passes;

// Reaches the event bus settings, listed before it, in its first pass.
class BootProbe final : public SingletonModule<BootProbe> {
public:
    // Filled from the asset file. It tells probes apart in g_passes, and the value "refuse" makes
    // the first pass throw.
    std::string label;

protected:
    void Init() override {
        // Throws before anything is noted, so a refused probe leaves no entry in g_passes.
        if (label == "refuse") {
            throw OstrelCommonException("BootProbe: refused.");
        }
        // Instance() works here only if the settings module was registered earlier, so the noted
        // digit also proves the order of the registry's list.
        g_passes.push_back(
            label + ".Init logEmit=" + (EventBusConfigModule::Instance().LogEmit() ? "1" : "0"));
    }
    void InitSecondPass() override { g_passes.push_back(label + ".InitSecondPass"); }
};

// Ties the "$type" name and the "label" key of the JSON files to this class. Without it a probe
// file would be of an unknown type and would stop the boot.
ENGINE_REGISTER_ASSET(BootProbe, field("label", &BootProbe::label));

class Boot : public FrameworkAssetTest {
protected:
    // Entries of an earlier test in the same process would otherwise be compared as this test's
    // passes.
    Boot() { g_passes.clear(); }

    // The start-up hooks of this program: the framework's boot only.
    bool RunStartupHooks() { return Engine::StartupHooks::RunAll(); }
    // Errors about the search for the registry name the whole folder, since no single file is at
    // fault.
    std::string AssetsFolder() const { return "the assets folder " + root.generic_string(); }

    std::vector<std::string> ErrorTexts() {
        std::vector<std::string> out;
        for (const auto& e : log.Entries()) {
            // Other levels are left out, so that informational lines of a boot do not break the
            // exact comparisons.
            if (e.level == Level::Error) {
                out.push_back(e.text);
            }
        }
        return out;
    }
};

TEST_F(Boot, TheStartupHookBootsTheRegistryOfTheResourceStore) {
    // False differs from the setting's default of true, so the 0 noted by the probe shows that the
    // file's value was already in place during its first pass.
    Write("modules/event_bus.json", R"({"$type": "EventBusConfigModule", "logEmit": false})");
    Write("modules/probe.json", R"({"$type": "BootProbe", "label": "probe"})");
    Write(
        "registry.json",
        R"({"$type": "ModuleRegistry", "modules": ["modules/event_bus.json", "modules/probe.json"]})");

    EXPECT_TRUE(RunStartupHooks());

    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{});
    EXPECT_EQ(g_passes, (std::vector<std::string>{"probe.Init logEmit=0", "probe.InitSecondPass"}));
    EXPECT_FALSE(EventBusConfigModule::Instance().LogEmit());
    EXPECT_EQ(BootProbe::Instance().label, "probe");
}

TEST_F(Boot, NoRegistryBootsNothing) {
    // A module file alone is not enough: modules boot through a registry that lists them.
    Write("modules/probe.json", R"({"$type": "BootProbe", "label": "probe"})");
    EXPECT_FALSE(RunStartupHooks());
    EXPECT_EQ(
        ErrorTexts(),
        (std::vector<std::string>{"the framework's boot stopped at " + AssetsFolder() +
                                  ": No instances of ModuleRegistry found! Make sure an instance "
                                  "exists under the root of a Resources folder."}));
    EXPECT_TRUE(g_passes.empty());
}

TEST_F(Boot, TwoRegistriesBootNothing) {
    Write("modules/probe.json", R"({"$type": "BootProbe", "label": "probe"})");
    Write("a/registry.json", R"({"$type": "ModuleRegistry", "modules": ["modules/probe.json"]})");
    // The empty list makes no difference; a second registry stops the boot by existing, before the
    // probe listed in the first one gets a pass.
    Write("b/registry.json", R"({"$type": "ModuleRegistry", "modules": []})");
    EXPECT_FALSE(RunStartupHooks());
    EXPECT_EQ(ErrorTexts(),
              (std::vector<std::string>{
                  "the framework's boot stopped at " + AssetsFolder() +
                  ": Multiple instances of ModuleRegistry found! Make sure there is only one "
                  "instance under the roots of all Resources folders combined."}));
    EXPECT_TRUE(g_passes.empty());
}

// A boot that stops says where and why in one line, and boots nothing after.
TEST_F(Boot, AStopNamesTheFileAndTheReasonInOneLine) {
    Write("modules/event_bus.json", R"({"$type": "EventBusConfigModule"})");
    Write("modules/probe.json", R"({"$type": "BootProbe", "label": "refuse"})");
    // Listed behind the refusing probe, so any first pass it got would show in g_passes as
    // "after.Init".
    Write("modules/after.json", R"({"$type": "BootProbe", "label": "after"})");
    Write("registry.json", R"({"$type": "ModuleRegistry", "modules": ["modules/event_bus.json",
                             "modules/probe.json", "modules/after.json"]})");
    EXPECT_FALSE(RunStartupHooks());
    EXPECT_EQ(ErrorTexts(), (std::vector<std::string>{"the framework's boot stopped at "
                                                      "modules/probe.json: BootProbe: refused."}));
    EXPECT_TRUE(g_passes.empty()) << "no second pass after a first pass stopped";
}

// Every file of the assets folder is read in the search for the registry: one
// of a type this program does not know (another game's) stops the boot there.
TEST_F(Boot, AFileOfAnUnknownTypeStopsTheBootAtThatFile) {
    Write("modules/event_bus.json", R"({"$type": "EventBusConfigModule"})");
    // The registry below does not list this file, yet it ends the boot.
    Write("modules/other_game.json", R"({"$type": "OtherGameConfig"})");
    Write("registry.json", R"({"$type": "ModuleRegistry", "modules": ["modules/event_bus.json"]})");
    EXPECT_FALSE(RunStartupHooks());
    const auto errors = ErrorTexts();
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so 0 means that the line
    // begins with this text. The reason that follows is left open.
    EXPECT_EQ(
        errors[0].rfind("the framework's boot stopped at modules/other_game.json at /$type: ", 0),
        0u)
        << errors[0];
}

// Each runtime boots its own modules: a second one in the same process finds
// its singletons registered anew, not the first runtime's.
TEST_F(Boot, EachRuntimeBootsItsOwnModules) {
    Write("modules/event_bus.json", R"({"$type": "EventBusConfigModule"})");
    Write("modules/probe.json", R"({"$type": "BootProbe", "label": "probe"})");
    Write(
        "registry.json",
        R"({"$type": "ModuleRegistry", "modules": ["modules/event_bus.json", "modules/probe.json"]})");
    ASSERT_TRUE(runtime->Start());

    // The first runtime must be gone before the next one starts. Its modules leave with it, which
    // is why Instance() throws in between.
    runtime.reset();
    EXPECT_THROW(BootProbe::Instance(), OstrelCommonException) << "gone with its runtime";
    runtime = std::make_unique<Engine::Runtime>(Options());
    ASSERT_TRUE(runtime->Start());

    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{});
    // Two boots with two passes each give 4 entries; modules left over from the first runtime
    // would have made the count or the labels differ.
    EXPECT_EQ(g_passes.size(), 4u);
    EXPECT_EQ(BootProbe::Instance().label, "probe");
    // The file sets no logEmit, so this is the default.
    EXPECT_TRUE(EventBusConfigModule::Instance().LogEmit());
}

// Only instances of the requested type count. Under x the settings file beside the probe does not
// disturb the search, while the last lookup covers both probes and throws because the result is
// not unique.
TEST_F(Boot, LoadSingleResourceIgnoresOtherTypesAndLooksUnderThePath) {
    Write("x/probe.json", R"({"$type": "BootProbe", "label": "x"})");
    Write("x/event_bus.json", R"({"$type": "EventBusConfigModule"})");
    Write("y/probe.json", R"({"$type": "BootProbe", "label": "y"})");
    EXPECT_EQ(LoadSingleResource<BootProbe>("x").label, "x");
    EXPECT_TRUE(LoadSingleResource<EventBusConfigModule>("").LogEmit());
    EXPECT_THROW(LoadSingleResource<BootProbe>(""), OstrelCommonException);
}

}  // namespace

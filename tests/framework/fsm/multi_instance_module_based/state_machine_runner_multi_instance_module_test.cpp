// Machines of state modules, laid out in module assets, built in the first
// boot pass and started on the global routine host in the second.

#include "framework/fsm/multi_instance_module_based/state_machine_runner_multi_instance_module.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/data/data_error.hpp"
#include "engine/data/enum_names.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "framework/core/ostrel_common_exception.hpp"
#include "framework/fsm/multi_instance_module_based/input_driven/state_machine_runner_multi_instance_module.hpp"
#include "framework/fsm/multi_instance_module_based/input_driven/state_multi_instance_module.hpp"
#include "framework/fsm/multi_instance_module_based/state_multi_instance_module.hpp"
#include "framework/fsm/state_ref_field.hpp"
#include "framework/module_management/module_registry.hpp"
#include "framework/support/asset_folder_fixture.hpp"
#include "framework/utility/routine_extensions.hpp"
#include "support/case_name.hpp"

namespace {

using Quorvale::Ostrel::Common::Core::OstrelCommonException;
using Quorvale::Ostrel::Common::FSM::MultiInstanceModuleBased::
    StateMachineRunnerMultiInstanceModule;
using Quorvale::Ostrel::Common::FSM::MultiInstanceModuleBased::StateMultiInstanceModule;
using Quorvale::Ostrel::Common::ModuleManagement::ModuleRegistry;
using Quorvale::Ostrel::Common::ModuleManagement::MultiInstanceModule;
namespace ModuleFsm = Quorvale::Ostrel::Common::FSM::MultiInstanceModuleBased::InputDriven;

enum class KioskKey { Coin, Done };

// A state module whose enter can be held until released.
class FsmAttract final : public StateMultiInstanceModule<FsmAttract> {
public:
    bool holdEnter = false;
    bool released = false;

protected:
    // Reads the flags of one asset object, so each state can be held by itself. The hold has to be
    // set before the state is entered; for an initial state that means before Boot.
    Engine::Routine OnEnter() override { return Hold(this); }

private:
    // The coroutine keeps the pointer in its frame and reads the object again while it waits, so
    // the asset has to stay alive until the wait ends.
    static Engine::Routine Hold(FsmAttract* self) {
        if (self->holdEnter) {
            co_await Engine::WaitUntil([self] { return self->released; });
        }
    }
};

// Passes itself as a template argument along with the input type; both turn up in the type name
// that error messages print.
class FsmKioskState final : public ModuleFsm::StateMultiInstanceModule<KioskKey, FsmKioskState> {};
class FsmKiosk final : public ModuleFsm::StateMachineRunnerMultiInstanceModule<KioskKey, FsmKiosk> {
};

// Runs a test's code in its passes.
class FsmPassProbe final : public MultiInstanceModule<FsmPassProbe> {
public:
    // Static, because the module object is created by loading an asset and a test can set the hook
    // without having that object. It therefore outlives a test, and a lambda holding references to
    // a finished test's locals must not remain in it.
    static inline std::function<void()> onInit;
    static inline std::function<void()> onSecondPass;

protected:
    void Init() override {
        if (onInit) {
            onInit();
        }
    }
    void InitSecondPass() override {
        if (onSecondPass) {
            onSecondPass();
        }
    }
};

}  // namespace

// The strings are the keys that the module assets use in their transition tables.
ENGINE_REGISTER_ENUM(KioskKey, {"Coin", KioskKey::Coin}, {"Done", KioskKey::Done});
ENGINE_REGISTER_ASSET(FsmAttract);
ENGINE_REGISTER_ASSET(FsmPassProbe);
// The table has to be registered for this concrete class, under the key that its asset files use.
ENGINE_REGISTER_ASSET(FsmKioskState, field("_transitionTable", &FsmKioskState::_transitionTable));
ENGINE_REGISTER_ASSET(FsmKiosk, field("_allStates", &FsmKiosk::_allStates),
                      field("_initialState", &FsmKiosk::_initialState));

namespace {

class ModuleRunner : public FrameworkAssetTest {
protected:
    // Clears the hooks left by an earlier test and writes a default set of assets. The runner
    // starts at the second state in its list, so a machine that simply began with the first would
    // be noticed. Tests replace a file by writing it again before it is loaded.
    ModuleRunner() {
        FsmPassProbe::onInit = nullptr;
        FsmPassProbe::onSecondPass = nullptr;
        Write("modules/probe.json", R"({"$type": "FsmPassProbe"})");
        Write("modules/attract.json", R"({"$type": "FsmAttract"})");
        Write("modules/demo.json", R"({"$type": "FsmAttract"})");
        Write("modules/runner.json", R"({"$type": "StateMachineRunnerMultiInstanceModule",
            "_allStates": ["modules/attract.json", "modules/demo.json"],
            "_initialState": "modules/demo.json"})");
    }
    // Takes the module list as the text of a JSON array and closes the object around it. Both boot
    // passes have run when this returns, and an exception from a module passes through to the
    // caller.
    void Boot(const std::string& modules) {
        Write("registry.json", R"({"$type": "ModuleRegistry", "modules": )" + modules + "}");
        Engine::Resources::Load<ModuleRegistry>("registry.json").Bootstrap();
    }
    // The tests rely on a path giving the same object at every load: they set flags on an asset
    // before Boot and expect the booted modules to see them.
    template <class T>
    T& Asset(const std::string& path) {
        return Engine::Resources::Load<T>(path);
    }
};

TEST_F(ModuleRunner, BuildsInTheFirstPassAndStartsOnTheGlobalHostInTheSecond) {
    auto& runner = Asset<StateMachineRunnerMultiInstanceModule>("modules/runner.json");
    auto& attract = Asset<FsmAttract>("modules/attract.json");
    auto& demo = Asset<FsmAttract>("modules/demo.json");
    // Set before Boot, since the second pass already enters this state.
    demo.holdEnter = true;
    bool firstPassChecked = false;
    // The probe comes right after the runner in the registry, so its first pass sees the machine
    // built while the two states have not had their own turn yet.
    FsmPassProbe::onInit = [&] {
        // A failed ASSERT returns from the lambda alone, not from the test. The flag set on the
        // lambda's last line tells the test that the checks were reached and passed this point.
        ASSERT_NE(runner.StateMachine(), nullptr);
        EXPECT_EQ(attract.StateMachine(), runner.StateMachine());
        EXPECT_EQ(demo.StateMachine(), runner.StateMachine());
        EXPECT_FALSE(attract.IsStateEnabled());
        EXPECT_FALSE(demo.IsStateEnabled());
        EXPECT_FALSE(runner.StateMachine()->IsCurrentlyTransitioning());
        // Before the start the machine holds a placeholder state that belongs to no machine, so
        // CurrentState can be dereferenced even now.
        EXPECT_EQ(runner.StateMachine()->CurrentState()->StateMachine(), nullptr) << "null state";
        firstPassChecked = true;
    };
    // The states are listed after the runner: their setup does not depend on the order.
    Boot(R"(["modules/runner.json", "modules/probe.json", "modules/attract.json",
             "modules/demo.json"])");
    EXPECT_TRUE(firstPassChecked);
    // Boot does not wait for the start to finish: the machine stays in its first transition as
    // long as Demo's enter is held.
    EXPECT_TRUE(runner.StateMachine()->IsCurrentlyTransitioning());
    EXPECT_TRUE(demo.IsStateEnabled()) << "entered, not current yet";
    EXPECT_FALSE(demo.IsCurrentState());

    demo.released = true;
    Frames(1);
    EXPECT_TRUE(demo.IsCurrentState());
    EXPECT_FALSE(runner.StateMachine()->IsCurrentlyTransitioning());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ModuleRunner, TheMachineAndItsTransitionsOutliveSceneLoads) {
    // The scenes are empty; they are there so that one can replace the other while a transition is
    // open.
    Engine::SceneManager::RegisterBuilder("scenes/one", [](Engine::Scene&) {});
    Engine::SceneManager::RegisterBuilder("scenes/two", [](Engine::Scene&) {});
    Engine::SceneManager::SetBuildList({"scenes/one", "scenes/two"});
    Engine::SceneManager::LoadScene(0);
    auto& runner = Asset<StateMachineRunnerMultiInstanceModule>("modules/runner.json");
    auto& attract = Asset<FsmAttract>("modules/attract.json");
    Boot(R"(["modules/runner.json"])");
    // Nothing holds Demo here, so the start finishes inside Boot and no frame is needed.
    EXPECT_EQ(runner.StateMachine()->CurrentState(), &Asset<FsmAttract>("modules/demo.json"));

    attract.holdEnter = true;
    // The transition waits in Attract's enter while the scene is replaced. A host belonging to the
    // first scene would go with it and leave the transition unfinished.
    Quorvale::Ostrel::Common::Utility::Extensions::StartRoutineInGlobalSurrogate(
        runner.StateMachine()->TransitionToNextState());
    Engine::SceneManager::LoadScene(1);
    // One frame passes in the new scene with the hold still on, so the wait is seen to carry on
    // there before it is released.
    Frames(1);
    attract.released = true;
    Frames(1);
    EXPECT_TRUE(attract.IsCurrentState());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ModuleRunner, AnInputDrivenStateInAPlainRunnerStopsTheBoot) {
    Write("modules/coin.json", R"({"$type": "FsmKioskState"})");
    // Replaces the default runner before anything has loaded it. The path is accepted as a state
    // when the asset loads; the mismatch appears when the machine is handed to the state.
    Write("modules/runner.json", R"({"$type": "StateMachineRunnerMultiInstanceModule",
        "_allStates": ["modules/coin.json"], "_initialState": "modules/coin.json"})");
    try {
        Boot(R"(["modules/runner.json"])");
        FAIL() << "booted";
    } catch (const OstrelCommonException& e) {
        EXPECT_STREQ(e.what(),
                     "StateMultiInstanceModule<KioskKey, FsmKioskState>: StateMachine type "
                     "mismatch!\nExpected: IStateMachine<KioskKey> | Given: StateMachine");
    }
    // The asset can still be fetched after the failed boot, and it must not offer a machine that
    // was only partly set up.
    EXPECT_EQ(Asset<StateMachineRunnerMultiInstanceModule>("modules/runner.json").StateMachine(),
              nullptr);
}

TEST_F(ModuleRunner, AnUnlistedInitialStateFailsTheStartInTheSecondPass) {
    // Demo is a valid state but is missing from the list. Neither loading nor the first pass
    // objects; the start logs an error, and Boot returns normally.
    Write("modules/runner.json", R"({"$type": "StateMachineRunnerMultiInstanceModule",
        "_allStates": ["modules/attract.json"], "_initialState": "modules/demo.json"})");
    Boot(R"(["modules/runner.json"])");
    EXPECT_TRUE(log.Sink().Contains(Engine::Log::Level::Error,
                                    "StateMachine: Cannot transition, given state is not owned "
                                    "by this state machine."));
    // The machine must not fall back to the state that is listed.
    EXPECT_FALSE(Asset<FsmAttract>("modules/attract.json").IsStateEnabled());
}

TEST_F(ModuleRunner, AnInputDrivenRunnerFollowsItsAuthoredTables) {
    // The two assets name each other in their tables, so loading one leads to the other and back
    // again. The loader has to close that circle without loading forever.
    Write("modules/idle.json", R"({"$type": "FsmKioskState",
        "_transitionTable": {"Coin": "modules/play.json"}})");
    Write("modules/play.json", R"({"$type": "FsmKioskState",
        "_transitionTable": {"Done": "modules/idle.json"}})");
    Write("modules/kiosk.json", R"({"$type": "FsmKiosk",
        "_allStates": ["modules/idle.json", "modules/play.json"],
        "_initialState": "modules/idle.json"})");
    Boot(R"(["modules/kiosk.json"])");
    auto& kiosk = Asset<FsmKiosk>("modules/kiosk.json");
    auto& idle = Asset<FsmKioskState>("modules/idle.json");
    auto& play = Asset<FsmKioskState>("modules/play.json");
    // Holds directly after Boot, because neither state waits in its enter.
    ASSERT_TRUE(idle.IsCurrentState());
    EXPECT_EQ(idle.TypedStateMachine(), kiosk.StateMachine());
    // Coin is looked up in Idle's table and leads to Play. The transition has no waits, so its
    // result can be checked on the next line.
    Quorvale::Ostrel::Common::Utility::Extensions::StartRoutineInGlobalSurrogate(
        kiosk.StateMachine()->AcceptInput(KioskKey::Coin));
    EXPECT_TRUE(play.IsCurrentState());
    EXPECT_TRUE(play.IsStateEnabled());
    EXPECT_FALSE(idle.IsStateEnabled());
    EXPECT_EQ(Errors(), 0);
}

// A state field's whole message for a refused value, as authors read it.
struct StateFieldRefusal {
    // Letters only, since GoogleTest does not accept spaces or punctuation in the names of
    // parameterised tests.
    const char* name;
    // Raw JSON that is pasted in as it stands, so a path has to bring its own quotation marks,
    // while a number or an object needs none.
    const char* initialState;
    const char* message;
};

// ModuleRunner already brings in GoogleTest's Test base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class StateFieldRefusalTest : public ModuleRunner,
                              public ::testing::WithParamInterface<StateFieldRefusal> {};

TEST_P(StateFieldRefusalTest, NamesTheFileThePlaceAndTheReason) {
    const StateFieldRefusal& c = GetParam();
    // Writes over the default runner and leaves out the state list, so the initial state is the
    // one value that can be refused. For the case "Number" the text ends in "_initialState": 3}.
    Write("modules/runner.json",
          std::string(R"({"$type": "StateMachineRunnerMultiInstanceModule", "_initialState": )") +
              c.initialState + "}");
    try {
        // Loading alone must refuse the value; no boot is involved.
        Asset<StateMachineRunnerMultiInstanceModule>("modules/runner.json");
        FAIL() << "loaded " << c.initialState;
    } catch (const Engine::DataError& e) {
        EXPECT_STREQ(e.what(), c.message);
    }
}

// The cases cover an asset that exists but is no state, a JSON value of the wrong kind, and a
// well-formed reference in a place where references cannot be resolved. The messages are compared
// whole, so any change of wording has to be made here too.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateFieldRefusalTest,
    ::testing::Values(
        StateFieldRefusal{"AssetOfAnotherType", R"("modules/probe.json")",
                          "modules/runner.json at /_initialState: \"modules/probe.json\" is "
                          "FsmPassProbe, not IState"},
        StateFieldRefusal{"Number", "3",
                          "modules/runner.json at /_initialState: expected a IState: a reference "
                          "{\"$ref\": \"id\"} to a state component, the path of a state asset, "
                          "or null; got the number 3"},
        StateFieldRefusal{"ReferenceOutsideAScene", R"({"$ref": "idle"})",
                          "modules/runner.json at /_initialState: references to state components "
                          "are only possible in scenes and templates; outside them a state is the "
                          "path of a state asset"}),
    CaseName());

}  // namespace

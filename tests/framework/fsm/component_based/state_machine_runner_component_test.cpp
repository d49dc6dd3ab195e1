// State machines laid out in a scene file: a runner component whose lists
// refer to state components, plain and input-driven.

#include "framework/fsm/component_based/state_machine_runner_component.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/data_error.hpp"
#include "engine/data/enum_names.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "framework/fsm/component_based/input_driven/state_component.hpp"
#include "framework/fsm/component_based/input_driven/state_machine_runner_component.hpp"
#include "framework/fsm/component_based/state_component.hpp"
#include "framework/fsm/state_ref_field.hpp"
#include "framework/support/asset_folder_fixture.hpp"

namespace {

using Engine::Log::Level;
using Quorvale::Ostrel::Common::FSM::ComponentBased::StateComponent;
using Quorvale::Ostrel::Common::FSM::ComponentBased::StateMachineRunnerComponent;
namespace Typed = Quorvale::Ostrel::Common::FSM::ComponentBased::InputDriven;

// The members' registered names serve as keys of the transition tables in the scene text and
// appear in the logged messages.
enum class PadCommand { Go, Stop };

class FsmAuthoredState final : public StateComponent {};
class FsmBrokenState final : public StateComponent {
protected:
    // The co_return after the throw makes this function a coroutine. The exception therefore goes
    // through the routine's promise when the body runs, instead of leaving OnEnter as an ordinary
    // throw at the call.
    Engine::Routine OnEnter() override {
        throw std::runtime_error("the lights are out");
        co_return;
    }
};
class FsmPadState final : public Typed::StateComponent<PadCommand> {};
class FsmPadRunner final : public Typed::StateMachineRunnerComponent<PadCommand> {};
// A component that is no state. It shares an object with a state to show that a reference looks
// past it, and stands alone to show a reference being refused.
class FsmBystander final : public Engine::Component {};

}  // namespace

ENGINE_REGISTER_ENUM(PadCommand, {"Go", PadCommand::Go}, {"Stop", PadCommand::Stop});
// Registration makes the class name usable as a "$type" in scene text. The macros stand outside
// the unnamed namespace, which is closed before them and opened again after.
ENGINE_REGISTER_COMPONENT(FsmAuthoredState);
ENGINE_REGISTER_COMPONENT(FsmBrokenState);
ENGINE_REGISTER_COMPONENT(FsmBystander);
ENGINE_REGISTER_COMPONENT(FsmPadState, field("_transitionTable", &FsmPadState::_transitionTable));
// The field strings are the keys that the scene text uses, so renaming one here breaks the scenes
// below.
ENGINE_REGISTER_COMPONENT(FsmPadRunner, field("_allStates", &FsmPadRunner::_allStates),
                          field("_initialState", &FsmPadRunner::_initialState));

namespace {

class AuthoredRunner : public FrameworkAssetTest {
protected:
    // The file and the build list have to be in place before the load. Errors in the scene text
    // leave through this method as exceptions, which the refusal test catches.
    Engine::Scene& Load(const std::string& text) {
        Write("scenes/level.json", text);
        Engine::SceneManager::SetBuildList({"scenes/level.json"});
        return Engine::SceneManager::LoadScene("scenes/level.json");
    }
    // Searches root objects only and takes the first with the given name. That object must hold a
    // T, because the component pointer is dereferenced at once; an unknown name throws instead.
    template <class T>
    T& Find(Engine::Scene& scene, const std::string& name) {
        for (Engine::SceneObject* object : scene.RootObjects()) {
            if (object->Name() == name) {
                return *object->GetComponent<T>();
            }
        }
        throw std::runtime_error("no " + name);
    }
};

TEST_F(AuthoredRunner, ALevelsMachineIsLaidOutByReferencesToItsStateComponents) {
    // References come in two forms here: "entry" and "finish" are ids of objects, "play" is the id
    // of a component. The Entry object carries a bystander first, so resolving its id means
    // finding the state among its components.
    Engine::Scene& scene = Load(R"({"objects": [
      {"name": "Flow", "components": [{"$type": "StateMachineRunnerComponent",
        "_allStates": [{"$ref": "entry"}, {"$ref": "play"}, {"$ref": "finish"}],
        "_initialState": {"$ref": "entry"}}]},
      {"name": "Entry", "id": "entry", "components": [{"$type": "FsmBystander"},
                                                      {"$type": "FsmAuthoredState"}]},
      {"name": "Play", "components": [{"$type": "FsmAuthoredState", "$id": "play"}]},
      {"name": "Finish", "id": "finish", "components": [{"$type": "FsmAuthoredState"}]}
    ]})");
    auto& runner = Find<StateMachineRunnerComponent>(scene, "Flow");
    auto& entry = Find<FsmAuthoredState>(scene, "Entry");
    auto& play = Find<FsmAuthoredState>(scene, "Play");
    // The machine exists as soon as the scene is loaded, before any frame has run.
    ASSERT_NE(runner.StateMachine(), nullptr);
    ASSERT_EQ(runner.StateMachine()->AllStates().Count(), 3);
    EXPECT_EQ(runner.StateMachine()->AllStates()[1], &play);
    // Listed states are held disabled until the machine enters them; otherwise they would run as
    // ordinary components from the first frame.
    EXPECT_FALSE(entry.IsStateEnabled());
    EXPECT_FALSE(play.IsStateEnabled());

    Frames(1);
    EXPECT_TRUE(entry.IsCurrentState());
    EXPECT_TRUE(entry.IsStateEnabled());
    // Neither state waits for anything, so the transition is complete when StartRoutine returns
    // and no further frame is needed. The host of the routine is the very state being left, which
    // must not cut the transition short.
    entry.StartRoutine(runner.StateMachine()->TransitionToNextState());
    EXPECT_TRUE(play.IsCurrentState());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AuthoredRunner, AnInputDrivenMachineIsLaidOutWithItsTransitionTables) {
    // Idle's table refers to Busy, which comes later in the text, and Busy's refers back to Idle,
    // so references must resolve whatever the order of the objects.
    Engine::Scene& scene = Load(R"({"objects": [
      {"name": "Pad", "components": [{"$type": "FsmPadRunner",
        "_allStates": [{"$ref": "idle"}, {"$ref": "busy"}], "_initialState": {"$ref": "idle"}}]},
      {"name": "Idle", "components": [{"$type": "FsmPadState", "$id": "idle",
                                       "_transitionTable": {"Go": {"$ref": "busy"}}}]},
      {"name": "Busy", "components": [{"$type": "FsmPadState", "$id": "busy",
                                       "_transitionTable": {"Stop": {"$ref": "idle"}}}]}
    ]})");
    auto& runner = Find<FsmPadRunner>(scene, "Pad");
    auto& idle = Find<FsmPadState>(scene, "Idle");
    auto& busy = Find<FsmPadState>(scene, "Busy");
    Frames(1);
    ASSERT_TRUE(idle.IsCurrentState());
    // Idle's table holds an entry for Go alone, so Stop has no target: the machine warns, names
    // the state by its object and type, and stays where it is.
    runner.StartRoutine(runner.StateMachine()->AcceptInput(PadCommand::Stop));
    EXPECT_TRUE(log.Sink().Contains(Level::Warning,
                                    "StateMachine<PadCommand>: Could not handle input Stop while "
                                    "in state Idle (FsmPadState). Ignoring."))
        << (log.Entries().empty() ? "" : log.Entries().back().text);
    runner.StartRoutine(runner.StateMachine()->AcceptInput(PadCommand::Go));
    EXPECT_TRUE(busy.IsCurrentState());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AuthoredRunner, AReferenceToAnObjectWithoutAStateIsRefused) {
    try {
        Load(R"({"objects": [
          {"name": "Flow", "components": [{"$type": "StateMachineRunnerComponent",
            "_allStates": [{"$ref": "prop"}]}]},
          {"name": "Prop", "id": "prop", "components": [{"$type": "FsmBystander"}]}
        ]})");
        // Reached only if the load went through without an exception.
        FAIL() << "loaded";
    } catch (const Engine::DataError& e) {
        const std::string text = e.what();
        // The path leads to the refused value: object 0 is Flow, its component 0 is the runner,
        // and entry 0 of the list is the reference to the prop.
        EXPECT_NE(text.find("/objects/0/components/0/_allStates/0"), std::string::npos) << text;
        EXPECT_NE(text.find("has no IState component"), std::string::npos) << text;
    }
}

// The error names the machine by its runner's object and the states by
// theirs; the game is left in a state that the log describes.
TEST_F(AuthoredRunner, AFailedEnterNamesTheRunnerAndTheStatesByTheirObjects) {
    Engine::Scene& scene = Load(R"({"objects": [
      {"name": "Flow", "components": [{"$type": "StateMachineRunnerComponent",
        "_allStates": [{"$ref": "entry"}, {"$ref": "broken"}], "_initialState": {"$ref": "entry"}}]},
      {"name": "Entry", "components": [{"$type": "FsmAuthoredState", "$id": "entry"}]},
      {"name": "Broken", "components": [{"$type": "FsmBrokenState", "$id": "broken"}]}
    ]})");
    auto& runner = Find<StateMachineRunnerComponent>(scene, "Flow");
    auto& entry = Find<FsmAuthoredState>(scene, "Entry");
    Frames(1);
    ASSERT_TRUE(entry.IsCurrentState());

    // Broken follows Entry in the list, so it is the next state. Entry exits first, and then
    // Broken's enter throws.
    runner.StartRoutine(runner.StateMachine()->TransitionToNextState());

    // The failure ends up as one logged error; it does not escape from StartRoutine into the test.
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(log.Sink().Contains(
        Level::Error,
        "StateMachine of Flow: Entering Broken (FsmBrokenState) failed after leaving Entry "
        "(FsmAuthoredState): the lights are out\nNo state is live: CurrentState is still Entry "
        "(FsmAuthoredState), which has exited."))
        << (log.Entries().empty() ? "" : log.Entries().back().text);
    // The current state changes only after a successful enter, so Entry keeps that role although
    // its exit has already disabled it. The transition flag is cleared all the same, or later
    // transitions would be refused.
    EXPECT_TRUE(entry.IsCurrentState());
    EXPECT_FALSE(entry.IsStateEnabled());
    EXPECT_FALSE(runner.StateMachine()->IsCurrentlyTransitioning());
}

// A state component that no runner lists would run from the first frame
// like any component: its scene's first frame reports it, plain or
// input-driven, and only it.
TEST_F(AuthoredRunner, AStateThatNoMachineListsIsReportedWhenItsSceneStarts) {
    Engine::Scene& scene = Load(R"({"objects": [
      {"name": "Flow", "components": [{"$type": "StateMachineRunnerComponent",
        "_allStates": [{"$ref": "entry"}, {"$ref": "next"}], "_initialState": {"$ref": "entry"}}]},
      {"name": "Entry", "components": [{"$type": "FsmAuthoredState", "$id": "entry"}]},
      {"name": "Next", "components": [{"$type": "FsmAuthoredState", "$id": "next"}]},
      {"name": "Stray", "components": [{"$type": "FsmAuthoredState"}]},
      {"name": "StrayPad", "components": [{"$type": "FsmPadState"}]}
    ]})");
    Frames(1);
    auto& runner = Find<StateMachineRunnerComponent>(scene, "Flow");
    runner.StartRoutine(runner.StateMachine()->TransitionToNextState());  // Next starts now
    // Next was enabled after the scene's first frame, so its own first frame is this one. Being
    // listed, it must not be reported now either.
    Frames(1);

    // Counts every warning, so the two found below are the whole set: Entry and Next caused none,
    // and the second frame did not repeat the reports.
    EXPECT_EQ(log.Sink().Count(Level::Warning), 2);
    EXPECT_TRUE(log.Sink().Contains(
        Level::Warning,
        "StateComponent: Stray (FsmAuthoredState) is listed by no state machine, so it runs from "
        "its first frame like any component. List it in a runner's _allStates."));
    EXPECT_TRUE(log.Sink().Contains(
        Level::Warning,
        "StateComponent<PadCommand>: StrayPad (FsmPadState) is listed by no state machine, so it "
        "runs from its first frame like any component. List it in a runner's _allStates."));
    EXPECT_EQ(Errors(), 0);
}

}  // namespace

/*
 * Checks which component a routine runs on and what ends it. The tests start Steps on a component
 * of their own, on the global surrogate or on the scene surrogate, then advance frames or load
 * another scene. The shared counter tells afterwards how far the routine came. The last test asks
 * for the global surrogate during shutdown and expects an error instead of a run.
 */
#include "framework/utility/routine_extensions.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "framework/core/ostrel_common_exception.hpp"
#include "framework/utility/global_component_surrogate.hpp"
#include "framework/utility/scene_component_surrogate.hpp"
#include "support/engine_fixture.hpp"

namespace {

namespace Ext = Quorvale::Ostrel::Common::Utility::Extensions;
using Quorvale::Ostrel::Common::Core::OstrelCommonException;
using Quorvale::Ostrel::Common::Utility::GlobalComponentSurrogate;
using Quorvale::Ostrel::Common::Utility::SceneComponentSurrogate;

// Counts its steps through a shared counter that outlives the routine.
Engine::Routine Steps(std::shared_ptr<int> steps, int frames) {
    // This step runs before any wait, so a routine over n frames ends at n + 1 steps: Steps(s, 5)
    // stops at 6. The pointer is a by-value parameter, so the coroutine keeps a share of the
    // counter while it is suspended.
    ++*steps;
    for (int i = 0; i < frames; ++i) {
        co_await Engine::NextFrame();
        ++*steps;
    }
}

class Host final : public Engine::Component {};

class RoutineHosts : public EngineTest {
protected:
    // LoadScene finds a scene by its registered name, so registration comes first. The builders
    // add nothing, which leaves the scenes to the objects that the tests create.
    RoutineHosts() {
        Engine::SceneManager::RegisterBuilder("scenes/a", [](Engine::Scene&) {});
        Engine::SceneManager::RegisterBuilder("scenes/b", [](Engine::Scene&) {});
        Engine::SceneManager::LoadScene("scenes/a");
    }
};

TEST_F(RoutineHosts, AWaitlessRoutineRunsToItsEndInsideTheStartCall) {
    auto steps = std::make_shared<int>(0);
    auto& host = Engine::CreateObject("host").AddComponent<Host>();
    // With zero frames the loop body is skipped and no wait is reached, so the routine has
    // finished before any frame runs.
    const auto handle = Ext::StartRoutineIn(Steps(steps, 0), host);
    EXPECT_EQ(*steps, 1);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineHosts, TheGlobalHostIsCreatedOnceAndOutlivesSceneLoads) {
    auto global = std::make_shared<int>(0);
    auto second = std::make_shared<int>(0);
    auto local = std::make_shared<int>(0);
    auto& host = Engine::CreateObject("host").AddComponent<Host>();
    Ext::StartRoutineInGlobalSurrogate(Steps(global, 5));
    GlobalComponentSurrogate* first = GlobalComponentSurrogate::Instance();
    Ext::StartRoutineInGlobalSurrogate(Steps(second, 5));
    EXPECT_EQ(GlobalComponentSurrogate::Instance(), first);
    Ext::StartRoutineIn(Steps(local, 5), host);
    EXPECT_EQ(*global, 1);
    EXPECT_EQ(*second, 1);

    // This frame takes each routine from 1 step to 2. The load then ends the local one there,
    // while the global ones need four more steps, for which six frames are ample.
    Frames(1);
    Engine::SceneManager::LoadScene("scenes/b");
    Frames(6);
    EXPECT_EQ(*global, 6) << "runs on across the load";
    EXPECT_EQ(*second, 6);
    EXPECT_EQ(*local, 2) << "ends with the scene of its host";
    EXPECT_EQ(GlobalComponentSurrogate::Instance(), first);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(RoutineHosts, TheSceneHostEndsWithItsScene) {
    auto steps = std::make_shared<int>(0);
    Ext::StartRoutineInSceneSurrogate(Steps(steps, 5));
    SceneComponentSurrogate* inA = SceneComponentSurrogate::Instance();
    ASSERT_NE(inA, nullptr);
    EXPECT_EQ(&inA->Owner().GetScene(), &Engine::SceneManager::ActiveScene());
    Frames(1);
    // The raw pointer must not be used once the load has destroyed the component. The Ref can
    // still be tested and then reads as false.
    Engine::Ref<SceneComponentSurrogate> hostA(inA);
    Engine::SceneManager::LoadScene("scenes/b");
    Frames(6);
    // One step at the start and one in the single frame before the load.
    EXPECT_EQ(*steps, 2);
    EXPECT_FALSE(hostA);
    EXPECT_NE(SceneComponentSurrogate::Instance(), nullptr);
}

TEST_F(RoutineHosts, SwitchingTheHostOffDoesNotStopItsRoutines) {
    auto steps = std::make_shared<int>(0);
    auto& host = Engine::CreateObject("host").AddComponent<Host>();
    Ext::StartRoutineIn(Steps(steps, 3), host);
    // The host goes off right after the first step, so the other three steps all happen while it
    // is disabled.
    host.SetEnabled(false);
    Frames(4);
    EXPECT_EQ(*steps, 4);
}

// Asks for the global host while the runtime shuts down.
class AsksWhileQuitting final : public Engine::Component {
public:
    // Shared with the test, because the component is already destroyed when the test reads the
    // text.
    std::shared_ptr<std::string> outcome;

protected:
    void OnDestroy() override {
        try {
            Ext::StartRoutineInGlobalSurrogate(Steps(std::make_shared<int>(0), 1));
            *outcome = "started";
        } catch (const OstrelCommonException& e) {
            *outcome = e.what();
        }
    }
};

TEST_F(RoutineHosts, NoHostWhileTheApplicationQuits) {
    auto outcome = std::make_shared<std::string>();
    Engine::CreateObject("asker").AddComponent<AsksWhileQuitting>().outcome = outcome;
    // Tearing down the runtime is what makes the asker's OnDestroy run, so the outcome can be read
    // only after this line.
    runtime.reset();
    EXPECT_EQ(*outcome,
              "Extensions: There is no GlobalComponentSurrogate to run the routine on while the "
              "application is quitting; it does not run.");
}

}  // namespace

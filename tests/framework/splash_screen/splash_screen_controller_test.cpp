/*
 * Runs the splash sequence frame by frame and checks when each stage is announced, what the logo's
 * opacity is at that moment, and how the sequence ends. Boot registers the modules and subscribes
 * the fixture, StartController adds a controller whose opacity is a plain float of the fixture,
 * and Frames moves the time on. A test changes the config before Boot and reads the recorded
 * stages afterwards. The last test asks the config module directly, without a scene.
 */
#include "framework/splash_screen/splash_screen_controller.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/presentation/ui_group.hpp"
#include "engine/runtime/time.hpp"
#include "engine/scene/scene_manager.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "framework/module_management/module_registry.hpp"
#include "framework/splash_screen/events/splash_screen_lifetime_event.hpp"
#include "support/engine_fixture.hpp"

using namespace Quorvale::Ostrel::Common;
using namespace Quorvale::Ostrel::Common::SplashScreen;
using Engine::SceneObject;

namespace {

// The splash sequence with a fake logo opacity and a log of stages, at 60 Hz.
class SplashTest : public EngineTest {
protected:
    void Boot() {
        bus = std::make_unique<EventBus::EventBusConfigModule>();
        bus->logEmit = false;
        ModuleManagement::ModuleRegistry registry;
        // The registry keeps plain pointers and ends with this function; the fixture owns the
        // modules, so they live on through the test.
        registry.modules.push_back(bus.get());
        registry.modules.push_back(config.get());
        registry.Bootstrap();
        EventBus::EventBus<Events::SplashScreenLifetimeEvent>::AddListener(
            EventBus::MakeListener<&SplashTest::OnStage>(this));
    }
    void TearDown() override {
        // bus is set wherever a listener was added. The listener points at this fixture and has to
        // leave the bus before the fixture is destroyed; one made anew from the same method and
        // object identifies it.
        if (bus) {
            EventBus::EventBus<Events::SplashScreenLifetimeEvent>::RemoveListener(
                EventBus::MakeListener<&SplashTest::OnStage>(this));
        }
        EngineTest::TearDown();
    }

public:
    void OnStage(EventBus::EventSender, Events::SplashScreenLifetimeEvent e) {
        // The three lists grow together, so one index gives a stage, its opacity and its time.
        stages.push_back(static_cast<int>(e.LifetimeStage));
        opacityAtStage.push_back(opacity);
        timeAtStage.push_back(Engine::Time::RealtimeSinceStartup());
    }

protected:
    SplashScreenController& StartController() {
        SceneObject& o = Engine::CreateObject("Splash");
        auto& c = o.AddComponent<SplashScreenController>();
        // Stands in for a real logo. Both functions capture the fixture, so the controller must
        // not run after it is gone.
        c.logoOpacity = {[this] { return opacity; }, [this](float a) { opacity = a; }};
        return c;
    }

    // Exists before Boot, so that tests can set durations and behaviour first.
    std::unique_ptr<SplashScreenConfigModule> config = std::make_unique<SplashScreenConfigModule>();
    std::unique_ptr<EventBus::EventBusConfigModule> bus;
    // Neither 0 nor 1, so a fade that started before the first event would show.
    float opacity = 0.7f;  // authored
    std::vector<int> stages;
    std::vector<float> opacityAtStage;
    std::vector<double> timeAtStage;
};

TEST_F(SplashTest, RunsTheFourStagesInOrderAndHoldsInRealTime) {
    config->sceneLoadBehaviour = SplashSceneLoadBehaviour::Disabled;
    Boot();
    StartController();
    Frames(1);
    EXPECT_EQ(stages, (std::vector<int>{0}));
    EXPECT_FLOAT_EQ(opacityAtStage[0], 0.7f) << "listeners see the authored opacity";
    // 0.5 s at 60 Hz is 30 frames, with one more to spare.
    Frames(31);  // fade-in of 0.5 s
    EXPECT_FLOAT_EQ(opacity, 1.0f);
    EXPECT_EQ(stages, (std::vector<int>{0, 1}));
    Engine::Time::SetScale(0.5f);  // the game slowed down: the hold does not stretch
    // 130 frames are about 2.17 s of real time but only 1.08 s of scaled time, so a hold of 2 s
    // measured in game time would not be over yet.
    Frames(130);
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_GT(timeAtStage[2] - timeAtStage[1], 2.0) << "the hold lasts more than WaitDuration";
    // Allows three frames of delay, 0.05 s, since the end of the hold is noticed only on a frame.
    EXPECT_LT(timeAtStage[2] - timeAtStage[1], 2.0 + 3.0 / 60.0);
    EXPECT_FLOAT_EQ(opacityAtStage[2], 1.0f);
    Engine::Time::SetScale(1.0f);
    Frames(40);
    EXPECT_EQ(stages, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(opacity, 0.0f);
    EXPECT_TRUE(log.Sink().Contains(Engine::Log::Level::Info,
                                    "SplashScreenController: SceneLoadBehaviour is Disabled. Will "
                                    "not perform any scene load operations."));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SplashTest, LoadsTheSceneWithBuildIndexOneAtTheEnd) {
    int built = 0;
    Engine::SceneManager::RegisterBuilder("scenes/game", [&](Engine::Scene&) { ++built; });
    // Indices count from zero, so "scenes/game" has index 1. The load behaviour is left at its
    // default, which the log line below names.
    Engine::SceneManager::SetBuildList({"scenes/splash", "scenes/game"});
    config->fadeInDuration = 0.1f;
    config->waitDuration = 0.1f;
    config->fadeOutDuration = 0.1f;
    Boot();
    StartController();
    // The three shortened steps take about 18 frames; the rest leaves room for the scene load.
    Frames(40);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(log.Sink().Contains(Engine::Log::Level::Info,
                                    "SplashScreenController: SceneLoadBehaviour is "
                                    "SceneWithBuildIndexOne. Will load scene at scenes/game."));
}

TEST_F(SplashTest, DestroyedControllerAnnouncesNoLaterStage) {
    config->sceneLoadBehaviour = SplashSceneLoadBehaviour::Disabled;
    Boot();
    SplashScreenController& c = StartController();
    // About 0.17 s, still inside the fade-in, so the second stage is yet to come when the object
    // is destroyed.
    Frames(10);
    Engine::Destroy(&c.Owner());
    // Some 3.3 s, longer than the fade-in and the hold together, so a sequence that kept running
    // would have announced more.
    Frames(200);
    EXPECT_EQ(stages, (std::vector<int>{0}));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SplashTest, WithoutTheModuleTheFirstStageRaisesAfterItsEvent) {
    // Boot() would register the splash config as well, so its steps are repeated here without it.
    // Setting bus also makes TearDown remove the listener.
    bus = std::make_unique<EventBus::EventBusConfigModule>();
    bus->logEmit = false;
    ModuleManagement::ModuleRegistry registry;
    registry.modules.push_back(bus.get());
    registry.Bootstrap();
    EventBus::EventBus<Events::SplashScreenLifetimeEvent>::AddListener(
        EventBus::MakeListener<&SplashTest::OnStage>(this));
    StartController();
    Frames(1);
    // The event goes out before the config is looked up, so listeners hear of the stage although
    // the lookup then raises.
    EXPECT_EQ(stages, (std::vector<int>{0}));
    EXPECT_EQ(
        log.Sink().Count(Engine::Log::Level::Error, "No instances of SplashScreenConfigModule"), 1);
}

TEST_F(SplashTest, FadesAnAuthoredUiGroup) {
    config->sceneLoadBehaviour = SplashSceneLoadBehaviour::Disabled;
    Boot();
    SceneObject& o = Engine::CreateObject("Splash");
    auto& group = o.AddComponent<Engine::UiGroup>();
    // Sets the logo component and leaves logoOpacity alone, so the controller has to find the
    // group's alpha itself.
    o.AddComponent<SplashScreenController>().logo = Engine::Ref<Engine::Component>(&group);
    // 16 of about 30 frames is near the middle of the fade; an alpha of about 0.5 shows that it
    // climbs from 0.
    Frames(16);
    EXPECT_NEAR(group.alpha, 0.5f, 0.05f);
    Frames(16);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
}

TEST(SplashScreenConfigModuleTest, TemplatesPerStageAndOutOfRange) {
    SplashScreenConfigModule config;
    // Comparing addresses shows that the list itself is returned, not a copy of it.
    EXPECT_EQ(&config.GetTemplatesToInstantiate(SplashScreenLifetimeStage::BeforeFadeOut),
              &config.templatesToInstantiateBeforeFadeOut);
    try {
        // The stages run from 0 to 3, so 9 has no list and must raise with the parameter's name
        // and the value.
        config.GetTemplatesToInstantiate(static_cast<SplashScreenLifetimeStage>(9));
        FAIL();
    } catch (const Core::OstrelCommonException& e) {
        EXPECT_EQ(std::string(e.what()), "lifetimeStage is out of range with a value of 9");
    }
}

}  // namespace

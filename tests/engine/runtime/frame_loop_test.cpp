/*
 * Checks what one tick of the runtime does and in which order, along with the clocks, services,
 * random numbers and startup hooks around it. Systems registered at program start, and a probe
 * component, write short notes through a global pointer into the running fixture's trace, which is
 * compared with the expected order. Tests that need other options, or that watch a runtime start
 * or end, build their own runtime instead of using the fixture's.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/runtime/application.hpp"
#include "engine/runtime/frame_phase.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/random.hpp"
#include "engine/runtime/service_system.hpp"
#include "engine/runtime/startup_hooks.hpp"
#include "engine/runtime/time.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/engine_fixture.hpp"

using namespace Engine;

namespace {

std::vector<std::string>* g_trace = nullptr;

// Does nothing while no test listens, since the systems below also run in the frames of other
// tests.
void Note(const std::string& what) {
    if (g_trace != nullptr) {
        g_trace->push_back(what);
    }
}

// A service system: the update phase's counter of each runtime.
struct UpdateCounter {
    int calls = 0;
};
void CountUpdate(UpdateCounter& counter) {
    ++counter.calls;
}

// Systems in every phase, registered for the whole test program; they record
// only while a test points g_trace somewhere.
const bool registered = [] {
    RegisterSystem(
        FramePhase::Time, 0, [](Runtime&) { Note("time"); }, "test");
    RegisterSystem(
        FramePhase::Input, 0, [](Runtime&) { Note("input"); }, "test");
    RegisterSystem(
        FramePhase::Physics, 0, [](Runtime&) { Note("physics"); }, "test");
    RegisterSystem(
        FramePhase::Tweens, 0, [](Runtime&) { Note("tweens"); }, "test");
    RegisterSystem(
        FramePhase::Presentation, 0, [](Runtime&) { Note("presentation"); }, "test");
    // Registered ahead of the one with order -5 yet expected after it: the number decides the
    // order within a phase, not the registration.
    RegisterSystem(
        FramePhase::Render, 5, [](Runtime&) { Note("render late"); }, "test");
    RegisterSystem(
        FramePhase::Render, -5, [](Runtime&) { Note("render early"); }, "test");
    RegisterSystem(
        FramePhase::EndOfFrame, 0, [](Runtime&) { Note("end of frame"); }, "test");
    RegisterServiceSystem<&CountUpdate>(FramePhase::Update, 0, "test counter");
    return true;
}();

class Probe : public Component {
protected:
    void Start() override { Note("start"); }
    void Update() override {
        Note("update");
        // The routine started here writes its line in the next frame, so a frame's trace shows the
        // routine of the frame before.
        StartRoutine(Resume());
    }
    void OnDestroy() override { Note("destroy"); }

private:
    static Routine Resume() {
        co_await NextFrame{};
        Note("routine");
    }
};

class FrameLoopTest : public EngineTest {
protected:
    void SetUp() override { g_trace = &trace; }
    void TearDown() override {
        // The base goes first, so that lines noted during its teardown still find the trace. Then
        // the pointer is cleared, because the registered systems outlive this fixture and its
        // trace.
        EngineTest::TearDown();
        g_trace = nullptr;
    }
    std::vector<std::string> trace;
};

TEST_F(FrameLoopTest, PhasesRunInTheirOrder) {
    auto& probe = CreateObject("probe").AddComponent<Probe>();
    Frames(1);
    // The first frame is dropped: it holds the start line and launches the routine that reports in
    // the second. Destroy is called before that second frame, yet the probe still updates in it
    // and goes after rendering, ahead of the end of the frame.
    trace.clear();
    Destroy(&probe.Owner());
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"time", "input", "physics", "update", "routine",
                                               "tweens", "presentation", "render early",
                                               "render late", "destroy", "end of frame"}));
}

TEST_F(FrameLoopTest, AServiceSystemWorksOnItsOwnRuntimesService) {
    Frames(3);
    EXPECT_EQ(runtime->Service<UpdateCounter>().calls, 3);
    runtime.reset();
    runtime = std::make_unique<Runtime>(Options());
    Frames(1);
    EXPECT_EQ(runtime->Service<UpdateCounter>().calls, 1);
}

// Services go with their runtime, after its objects and newest first; one
// that asks for a service already gone in its destructor gets a fresh one.
TEST(RuntimeServicesTest, GoNewestFirstAfterTheObjects) {
    struct Order {
        std::vector<std::string> gone;
    };
    // Static because the member functions of local types cannot use the automatic variables around
    // them, and cleared because it survives a repeated run of the test.
    static Order order;
    order.gone.clear();
    struct Older {
        ~Older() { order.gone.push_back("older"); }
    };
    struct Newer {
        int value = 0;
        ~Newer() { order.gone.push_back("newer"); }
    };
    struct AsksForNewer {
        ~AsksForNewer() { order.gone.push_back(ValueText()); }
        static std::string ValueText() {
            return "asked " + std::to_string(Runtime::Current().Service<Newer>().value);
        }
    };
    class Holder : public Component {
    protected:
        void OnDestroy() override { order.gone.push_back("object"); }
    };
    {
        Log::ScopedCapture quiet;
        Runtime runtime;
        // Created first, so destroyed last. By then the Newer holding 5 is gone, and the request
        // builds one with the value 0: that gives "asked 0", and the fresh service is destroyed in
        // turn, which is the second "newer".
        runtime.Service<AsksForNewer>();
        runtime.Service<Older>();
        runtime.Service<Newer>().value = 5;
        EXPECT_EQ(&runtime.Service<Older>(), &runtime.Service<Older>());
        EXPECT_EQ(runtime.Service<Newer>().value, 5);
        CreateObject("holder").AddComponent<Holder>();
    }
    EXPECT_EQ(order.gone,
              (std::vector<std::string>{"object", "newer", "older", "asked 0", "newer"}));
}

TEST_F(FrameLoopTest, TheFixedStepClockIsSimulatedThroughout) {
    // 30 steps of 1/60 s make 0.5 s on both clocks; with the scale at 0 the next 30 add to real
    // time alone, which reaches 1.0.
    Frames(30);
    EXPECT_EQ(Time::FrameCount(), 30);
    EXPECT_FLOAT_EQ(Time::Delta(), 1.0f / 60.0f);
    EXPECT_NEAR(Time::Elapsed(), 0.5, 1e-6);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.5, 1e-6);
    Time::SetScale(0.0f);
    Frames(30);
    EXPECT_NEAR(Time::Elapsed(), 0.5, 1e-6) << "paused game time";
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0, 1e-6) << "real time goes on";
}

// A real-time runtime whose clock is paused while nothing ticks it (a
// hidden page) goes on where it stopped: the pause is in neither the next
// step nor the real time.
TEST(RealTimeClockTest, LeavesAPauseOutOfTheStepAndTheRealTime) {
    using namespace std::chrono_literals;
    Runtime runtime;
    runtime.Tick();
    runtime.GetClock().Pause();
    runtime.GetClock().Pause();  // a second hide keeps the first one's start
    // 250 ms lies above both limits checked below, 0.1 s and 0.2 s, so a pause that leaked into
    // either value would fail the test.
    std::this_thread::sleep_for(250ms);
    runtime.GetClock().Resume();
    runtime.GetClock().Resume();
    runtime.Tick();
    EXPECT_LT(Time::UnscaledDelta(), 0.1f) << "the pause became a step";
    EXPECT_LT(Time::RealtimeSinceStartup(), 0.2) << "the pause counted as real time";

    // Without a pause the same wait is a step (capped like any stall).
    std::this_thread::sleep_for(250ms);
    runtime.Tick();
    EXPECT_GT(Time::UnscaledDelta(), 0.2f);
}

TEST_F(FrameLoopTest, QuitStopsTheRunAfterTheCurrentFrame) {
    EXPECT_FALSE(Application::IsQuitting());
    EXPECT_FALSE(Application::IsEditor());
    EXPECT_EQ(PlatformName(Application::Platform()), "LinuxPlayer");
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(Application::TargetFrameRate(), 30);
    Frames(2);
    Application::Quit();
    // Quit came between frames, so none of these five runs and the count stays at 2.
    Frames(5);
    EXPECT_EQ(Time::FrameCount(), 2);
}

// The same seed and the same input give the same run, frame by frame.
TEST(DeterminismTest, SameSeedAndInputGiveTheSameRun) {
    auto run = [] {
        std::vector<std::string> out;
        Log::ScopedCapture quiet;
        RuntimeOptions options;
        options.fixedStep = 1.0f / 60.0f;
        options.seed = 42;
        Runtime runtime(options);
        auto pointer = std::make_shared<ManualPointer>();
        runtime.SetPointerSource(pointer);
        for (int frame = 0; frame < 120; ++frame) {
            if (frame == 10) {
                pointer->Press({100, 200});
            }
            if (frame == 50) {
                pointer->Release();
            }
            runtime.Tick();
            // Joins a random draw, the pointer state and the game time, so that a difference in
            // one of them shows up as a differing line for that frame.
            out.push_back(std::to_string(Random::Range(0, 1000)) +
                          (Input::PointerHeld() ? "h" : "-") + std::to_string(Time::Elapsed()));
        }
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
    Random::Seed(7);
    for (int i = 0; i < 1000; ++i) {
        // Whole numbers exclude the upper bound, while floats may equal it.
        const int n = Random::Range(-3, 4);
        ASSERT_GE(n, -3);
        ASSERT_LT(n, 4);
        const float f = Random::Range(2.0f, 2.5f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its minimum";
}

int g_hookRuns = 0;
int g_hooksAfterTheFailure = 0;
ENGINE_STARTUP_HOOK(CountHookRuns) {
    ++g_hookRuns;
}
// Stands between the two counting hooks: the one before it still counts, the one after it must not
// run.
ENGINE_STARTUP_HOOK(FailingHook) {
    throw std::runtime_error("hook failed");
}
ENGINE_STARTUP_HOOK(HookAfterTheFailure) {
    ++g_hooksAfterTheFailure;
}

// Each runtime runs the hooks anew; one that raises stops that start before
// any scene loads.
TEST(StartupHooksTest, RunForEveryRuntimeAndAFailingOneStopsTheStart) {
    Log::ScopedCapture log;
    // The builder is not unregistered at the end, so the counter it writes to must not be a local
    // that ends with the function.
    static int firstScenesBuilt = 0;
    SceneManager::SetBuildList({"scenes/first"});
    SceneManager::RegisterBuilder("scenes/first", [](Scene&) { ++firstScenesBuilt; });
    // Compared as a difference, since an earlier start in the same program may have run the hook
    // already.
    const int before = g_hookRuns;
    for (int i = 0; i < 2; ++i) {
        Runtime runtime;
        EXPECT_FALSE(runtime.Start());
        EXPECT_TRUE(SceneManager::LoadedScenes().empty());
    }
    // The build list is not tied to a runtime, so it is emptied for the tests that follow.
    SceneManager::SetBuildList({});
    EXPECT_EQ(firstScenesBuilt, 0);
    EXPECT_EQ(g_hookRuns, before + 2);
    EXPECT_EQ(g_hooksAfterTheFailure, 0);
    EXPECT_EQ(log.Sink().Count(Log::Level::Error), 2);
    EXPECT_EQ(log.Sink().Count(Log::Level::Error, "hook failed"), 2);
}

}  // namespace

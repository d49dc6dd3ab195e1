/*
 * Checks the component that requests the first level when its scene object starts. Every test
 * begins booted with two levels and nothing loaded, places the component and advances a frame to
 * let it start.
 */
#include "framework/level_management/load_first_level_on_init.hpp"

#include <gtest/gtest.h>

#include "engine/core/lifetime.hpp"
#include "level_fixture.hpp"
#include "probe_loader.hpp"

namespace {

using namespace LevelTesting;
using Level = Engine::Log::Level;

class LoadFirstLevelOnInitTest : public LevelFixture<ProbeLoader, ProbeDatabase> {
protected:
    void SetUp() override {
        database->levels = {"a", "b"};
        Boot();
    }
    // Only creates the object; the request comes with the next frame, so callers follow up with
    // Frames(1).
    Engine::SceneObject& Place() {
        Engine::SceneObject& object = Engine::CreateObject("Starter");
        object.AddComponent<LM::LoadFirstLevelOnInit>();
        return object;
    }
};

TEST_F(LoadFirstLevelOnInitTest, RequestsTheFirstLevelOnStart) {
    Place();
    EXPECT_FALSE(loader->HasFirstLevelOfTheSessionLoaded());  // not at creation
    Frames(1);
    EXPECT_TRUE(loader->HasFirstLevelOfTheSessionLoaded());
    ASSERT_EQ(events.completed.size(), 1u);
    EXPECT_EQ(events.completed[0].after, 0);
}

TEST_F(LoadFirstLevelOnInitTest, ASecondOneInTheSameRunWarnsAndLoadsAgain) {
    Place();
    Frames(1);
    // Moves on to level 1, so that the return to level 0 below can be seen.
    loader->LoadNextLevel();
    Place();
    Frames(1);
    EXPECT_TRUE(Logged(Level::Warning,
                       "ProbeLoader (base): LoadFirstLevel is called, but first "
                       "level has already loaded. Continuing anyway."));
    EXPECT_EQ(events.completed.size(), 3u);
    EXPECT_EQ(loader->CurrentLevelIndex(), 0);
}

TEST_F(LoadFirstLevelOnInitTest, WhileALoadRunsTheRequestIsRefused) {
    // Five frames of waiting outlast the single frame below, so the load is still running when the
    // component starts.
    loader->loadFrames = 5;
    loader->LoadLevelWithIndex(1);
    Place();
    Frames(1);
    EXPECT_TRUE(Logged(Level::Error,
                       "ProbeLoader (base): Already loading a level! Ignoring load request."));
    // The flag is set even though the request itself was refused.
    EXPECT_TRUE(loader->HasFirstLevelOfTheSessionLoaded());
}

}  // namespace

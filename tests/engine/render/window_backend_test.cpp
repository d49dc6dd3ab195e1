// The window back end draws the same scene as the headless one. It needs an
// X display: with DISPLAY set the test runs in place; without one it runs
// itself again under xvfb-run; with neither it is skipped.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/render_checks.hpp"
#include "engine/render/render_test_scene.hpp"
#include "engine/render/rendering.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/engine_fixture.hpp"

namespace {

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

class WindowBackend : public EngineTest {};

TEST_F(WindowBackend, DrawsTheSceneInAWindow) {
    if (!HasDisplay()) {
        const bool haveXvfb = std::filesystem::exists("/usr/bin/xvfb-run");
        if (!haveXvfb || std::getenv("CLAW_WINDOW_TEST_CHILD") != nullptr) {
            GTEST_SKIP() << "no display and no xvfb-run";
        }
        // The same test in a child process with a virtual display. The
        // command is fixed text: only this program's own path goes in.
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string command =
            "CLAW_WINDOW_TEST_CHILD=1 xvfb-run -a -s '-screen 0 800x1100x24' '" + self +
            "' --gtest_filter=WindowBackend.DrawsTheSceneInAWindow >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the window test failed under xvfb-run (status " << status << ")";
        return;
    }
    ASSERT_TRUE(Engine::Rendering::Open(
        {.backend = Engine::RenderBackend::Window, .title = "render test", .vsync = false}));
    EXPECT_EQ(Engine::Rendering::Backend(), Engine::RenderBackend::Window);
    RenderTestScene::Build(Engine::SceneManager::ActiveScene());
    Engine::Rendering::SetFallbackCamera(RenderTestScene::Camera());
    Frames(3);
    const auto image = Engine::Rendering::ReadFrame();
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960);
    RenderChecks::ExpectTestScene(image);
}

// A window without a title of its own shows the application's name; the
// engine's default names no game.
TEST(WindowTitle, IsTheApplicationNameUnlessTheOptionsGiveOne) {
    Engine::RuntimeOptions options;
    options.applicationName = "tapjump";
    Engine::Runtime runtime(options);
    EXPECT_EQ(Engine::Rendering::WindowTitle({}), "tapjump");
    EXPECT_EQ(Engine::Rendering::WindowTitle({.title = "Tap Jump!"}), "Tap Jump!");
}

}  // namespace

// The engine's demo: a little claw machine full of bright toys, a gripper
// that sweeps over them and dives when GRAB! is pressed (and now and then on
// its own), with confetti at each grab. The scene, its camera and its UI are
// authored in assets/demo/; only the gripper's motion is code (app/demo/).
// With a display it opens a window; without one (or with --headless) it
// writes PNG frames.
//
//   engine_demo [--headless] [--frames N] [--png-dir DIR] [--every K]
//               [--width W] [--height H] [--assets DIR] [--startup-report]
//
// --startup-report prints how long each step of the start took, up to the
// end of the first frame. Exit codes as the game's: 0 as asked, 2 for a bad
// option or assets folder, 1 when the run could not go on.

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/demo/demo_assets.hpp"
#include "engine/data/resources.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/rendering.hpp"
#include "engine/runtime/input_timeline.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/runtime/startup_profile.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"

namespace {

// The link /proc/self/exe exists on Linux. Where it cannot be read, argv[0] is made absolute
// against the working folder. If that fails too the path is empty, and FindAssets then skips the
// folder next to the executable.
std::filesystem::path ExecutablePath(const char* argv0) {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        path = std::filesystem::absolute(argv0, error);
    }
    return error ? std::filesystem::path{} : path;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    CLI::App app{"The engine's demo: a small claw-machine scene."};
    bool headless = false;
    int frames = 0;
    int every = 60;
    int width = 540;
    int height = 960;
    std::string pngDir = "frames";
    std::string assets;
    std::string timelinePath;
    std::uint64_t seed = 0;
    app.add_flag("--headless", headless, "Render off-screen to PNG files, without a window");
    app.add_option("--frames", frames, "Frames to run (headless default 180; window: until closed)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--png-dir", pngDir, "Folder of the PNG frames (headless)");
    app.add_option("--every", every, "Write every K-th frame, and the last (headless)")
        ->check(CLI::PositiveNumber);
    app.add_option("--width", width, "Frame width in pixels")->check(CLI::Range(1, 8192));
    app.add_option("--height", height, "Frame height in pixels")->check(CLI::Range(1, 8192));
    app.add_option("--assets", assets,
                   "The assets folder (default: the one the demo was built with)");
    auto* seedOption =
        app.add_option("--seed", seed, "Seed of the shared random generator, for repeatable runs");
    app.add_option(
        "--timeline", timelinePath,
        "Drive the pointer from an input timeline file (headless; docs/input_timeline.md)");
    bool startupReport = false;
    app.add_flag("--startup-report", startupReport,
                 "Print the time of each step of the start, up to the first frame");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version are asked for (exit 0); any other is bad input.
        return app.exit(error) == 0 ? 0 : 2;
    }
    if (startupReport) {
        Engine::StartupProfile::Enable(started);
    }

    const std::filesystem::path root = Demo::FindAssets(assets, ExecutablePath(argv[0]));
    std::error_code missing;
    if (!assets.empty() && !std::filesystem::is_regular_file(root / Demo::ScenePath, missing)) {
        Engine::Log::Error(
            fmt::format("The assets folder \"{0}\" has no {1}.", assets, Demo::ScenePath));
        return 2;
    }
    if (root.empty()) {
        Engine::Log::Error(fmt::format(
            "Cannot find the demo's assets folder (with {0}); give it with --assets DIR.",
            Demo::ScenePath));
        return 2;
    }
    Engine::Resources::SetRoot(root);

    const char* display = std::getenv("DISPLAY");
    const bool window = !headless && display != nullptr && *display != '\0';
    if (!window && frames == 0) {
        frames = 180;
    }

    Engine::SceneManager::SetBuildList({Demo::ScenePath});
    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.applicationName = "engine-demo";
    if (!window) {
        runtimeOptions.fixedStep = 1.0f / 60.0f;
    }
    if (seedOption->count() > 0) {
        runtimeOptions.seed = seed;
    }
    auto timeline = std::make_shared<Engine::InputTimeline>();
    if (!timelinePath.empty()) {
        std::string error;
        if (!Engine::InputTimeline::Load(timelinePath, *timeline, error)) {
            Engine::Log::Error(error);
            return 2;
        }
    }
    Engine::StartupProfile::RecordTotal("demo: arguments, assets and timeline");
    std::optional<Engine::Runtime> runtimeSlot;
    {
        Engine::StartupProfile::Step step("runtime: created");
        runtimeSlot.emplace(runtimeOptions);
    }
    Engine::Runtime& runtime = *runtimeSlot;

    Engine::RenderOptions options;
    options.width = width;
    options.height = height;
    options.title = "Claw demo";
    if (window) {
        options.backend = Engine::RenderBackend::Window;
    } else {
        options.backend = Engine::RenderBackend::Headless;
        options.pngDirectory = pngDir;
        for (int f = every; f < frames; f += every) {
            options.captureFrames.push_back(f);
        }
        options.captureFrames.push_back(frames);
    }
    // A window opens before the scene, which lays itself out at the window's
    // size; a headless renderer opens after it, its driver loading meanwhile.
    Engine::Rendering::Prepare(options);
    if (window && !Engine::Rendering::Open(options)) {
        return 1;
    }
    if (!timelinePath.empty() && !window) {
        runtime.SetPointerSource(timeline);
    }
    runtime.Start();
    if (!window && !Engine::Rendering::Open(options)) {
        return 1;
    }
    if (Engine::SceneManager::FindScene(Demo::ScenePath) == nullptr) {
        return 2;  // the reader logged why
    }
    if (startupReport) {
        {
            Engine::StartupProfile::Step step("frame: the whole first frame");
            runtime.Tick();
        }
        Engine::StartupProfile::RecordTotal("total: from main to the end of the first frame");
        Engine::StartupProfile::Disable();
        fmt::print("Start-up, step by step:\n{0}", Engine::StartupProfile::Report());
        std::fflush(stdout);  // at once, so that a reader sees when the first frame ended
        frames = frames > 0 ? frames - 1 : 0;
    }
    if (window) {
        Engine::Log::Info("Press GRAB! to make the gripper dive; close the window to quit.");
        int frame = 0;
        Engine::Platform::RunLoop([&] {
            if ((frames != 0 && frame >= frames) || runtime.QuitRequested()) {
                return false;
            }
            runtime.Tick();
            ++frame;
            return true;
        });
    } else {
        runtime.RunFrames(frames);
    }
    return 0;
}

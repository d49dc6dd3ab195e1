/*
 * Opens a GL context with a frame renderer for the current runtime, then draws, shows or saves its
 * frames. Everything works on one RenderState, a service of that runtime. Three registered systems
 * poll the window, draw in the render phase and shut down at quit. Draw is the path shared by the
 * render phase and DrawNow: it fits the renderer to the context's size, gather fills the frame,
 * the overlay adds to it, and the renderer draws it. Reading a frame back never draws one.
 */
#include "engine/render/rendering.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "engine/platform/platform.hpp"
#include "engine/platform/window_pointer.hpp"
#include "engine/presentation/screen.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/render/frame_scene.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/scene_camera.hpp"
#include "engine/runtime/application.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/runtime/service_system.hpp"
#include "engine/runtime/startup_profile.hpp"
#include "engine/runtime/time.hpp"

namespace Engine::Rendering {
namespace {

// The renderer of one runtime. The renderer goes before the context it
// needs; both go before the runtime's other services.
struct RenderState {
    RenderOptions options;
    std::unique_ptr<Platform::GlContext> context;
    std::unique_ptr<Render::FrameRenderer> renderer;
    std::shared_ptr<Platform::WindowPointer> pointer;
    Render::FrameScene frame;
    CameraView fallback;
    std::function<std::optional<CameraView>()> provider;
    OverlayFunction overlay;

    ~RenderState() { Shutdown(); }
    // Can be called repeatedly: Open, Close, the quit phase and the destructor all use it. The
    // context is made current first so that the renderer is destroyed with its GL context at hand.
    // Overlay, cameras and the other options stay, so a later Open still finds the overlay and
    // cameras.
    void Shutdown() {
        if (context) {
            context->MakeCurrent();
        }
        renderer.reset();
        context.reset();
        options.backend = RenderBackend::None;
    }
};

RenderState& State() {
    return Runtime::Current().Service<RenderState>();
}

// False means that no new frame was drawn; DrawFrame then neither presents nor writes a file.
bool Draw(RenderState& s) {
    if (!s.context || !s.renderer) {
        return false;
    }
    s.context->MakeCurrent();
    int width = 0, height = 0;
    s.context->FrameSize(width, height);
    if (width <= 0 || height <= 0) {
        return false;  // a minimised window
    }
    if (!s.renderer->Resize(width, height)) {
        return false;
    }
    // The UI lays itself out, and takes the pointer, at the frame's size.
    Screen::SetSize({static_cast<float>(width), static_cast<float>(height)});
    {
        // The block ends this step before the draw step begins, so that the two are timed apart.
        StartupProfile::Step step("frame: gather what to draw");
        Render::GatherFrame(s.frame, CurrentView(), width, height, &s.renderer->Font(),
                            !s.renderer->HasShadowMap());
        // Runs after the gathering because it adds to the UI batch of that same frame. Without a
        // loaded font the overlay is left out, as it is handed the font to write with.
        if (s.overlay && s.renderer->Font().Loaded()) {
            s.overlay(s.frame.ui, s.renderer->Font(),
                      {static_cast<float>(width), static_cast<float>(height)});
        }
    }
    StartupProfile::Step step("frame: draw");
    s.renderer->Draw(s.frame);
    return true;
}

void PollWindow(RenderState& s) {
    if (s.context && s.options.backend == RenderBackend::Window) {
        s.context->PollEvents();
        // A close request only asks the application to quit; the context stays until Shutdown
        // runs.
        if (s.context->CloseRequested()) {
            Application::Quit();
        }
    }
}

void DrawFrame(RenderState& s) {
    if (!s.context) {
        return;
    }
    if (s.options.backend == RenderBackend::Window) {
        if (Draw(s)) {
            StartupProfile::Step step("frame: present");
            int width = 0, height = 0;
            s.context->FrameSize(width, height);
            s.renderer->Show(width, height);
            s.context->Present();
        }
        return;
    }
    const std::int64_t frame = Time::FrameCount();
    // With captureFrames = {60}, frame 60 is drawn and written, while frame 59 is drawn only if
    // drawEveryFrame is set.
    const bool capture = std::find(s.options.captureFrames.begin(), s.options.captureFrames.end(),
                                   frame) != s.options.captureFrames.end();
    if (!capture && !s.options.drawEveryFrame) {
        return;
    }
    // Draw stands first in the condition so that drawEveryFrame also draws the frames that are not
    // captured.
    if (Draw(s) && capture) {
        // An empty directory means the working directory. Numbers are padded to five digits, so
        // frame 42 gives frame_00042.png. A failed write is logged and the run goes on.
        const std::string dir = s.options.pngDirectory.empty() ? "." : s.options.pngDirectory;
        const std::string path = fmt::format("{0}/frame_{1:05d}.png", dir, frame);
        std::string error;
        if (WriteFramePng(path, error)) {
            Log::Info(fmt::format("Wrote frame {0} to \"{1}\".", frame, path));
        } else {
            Log::Error(fmt::format("Cannot write the PNG file \"{0}\": {1}.", path, error));
        }
    }
}

void CloseOnQuit(RenderState& s) {
    s.Shutdown();
}

// Initialising this constant is what registers the systems. The && chain stops at the first
// registration that returns false.
[[maybe_unused]] const bool g_registered =
    RegisterServiceSystem<&PollWindow>(FramePhase::Time, 100, "render.window_events") &&
    RegisterServiceSystem<&DrawFrame>(FramePhase::Render, 0, "render.draw") &&
    RegisterServiceSystem<&CloseOnQuit>(FramePhase::Quit, 100, "render.close");

}  // namespace

std::string WindowTitle(const RenderOptions& options) {
    return options.title.empty() ? Application::Name() : options.title;
}

bool Open(const RenderOptions& options) {
    RenderState& s = State();
    // Closing comes before any check, so a refused size or a failed start also leaves no back end
    // open, and asking for None is simply a close.
    s.Shutdown();
    if (options.backend == RenderBackend::None) {
        return true;
    }
    if (options.width <= 0 || options.height <= 0 || options.width > 8192 ||
        options.height > 8192) {
        Log::Error(fmt::format("Cannot render at {0} x {1} pixels: sizes go from 1 to 8192.",
                               options.width, options.height));
        return false;
    }
    // Read before the context is made: a headless driver may still be
    // loading (Prepare).
    Render::FontAtlas font = Render::FrameRenderer::LoadFont(options.fontPath);
    std::string error;
    {
        StartupProfile::Step step("render: GL context");
        const Platform::ContextOptions context{.width = options.width,
                                               .height = options.height,
                                               .title = WindowTitle(options),
                                               .openGlEs = options.openGlEs,
                                               .vsync = options.vsync};
        if (options.backend == RenderBackend::Window) {
            // Each window gets a new pointer. The runtime takes it as its source only at the end,
            // once the renderer has started too.
            s.pointer = std::make_shared<Platform::WindowPointer>();
            s.context = Platform::CreateWindowContext(context, s.pointer, error);
        } else {
            s.context = Platform::CreateHeadlessContext(context, error);
        }
    }
    if (!s.context) {
        Log::Error(error);
        return false;
    }
    s.renderer = std::make_unique<Render::FrameRenderer>();
    int width = 0, height = 0;
    s.context->FrameSize(width, height);
    // The context's real size wins over the requested one, side by side: a 540 x 960 request on a
    // context reporting 1080 x 1920 starts at 1080 x 1920, and a side reported as 0 takes the
    // requested value.
    if (!s.renderer->Init(width > 0 ? width : options.width, height > 0 ? height : options.height,
                          options.samples, std::move(font), options.shadowMapSize, error)) {
        Log::Error(error);
        s.Shutdown();
        return false;
    }
    // Stored only after everything has succeeded, so Backend() still says None after a failed
    // Open.
    s.options = options;
    Screen::SetSize(
        {static_cast<float>(s.renderer->Width()), static_cast<float>(s.renderer->Height())});
    if (options.backend == RenderBackend::Window) {
        Runtime::Current().SetPointerSource(s.pointer);
    }
    return true;
}

void Prepare(const RenderOptions& options) {
    if (options.backend == RenderBackend::Headless) {
        Platform::PrepareHeadlessContext();
        // This is the requested size; Open sets it again from the renderer's own.
        Screen::SetSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    }
}

void Close() {
    State().Shutdown();
}

RenderBackend Backend() {
    return State().options.backend;
}

const RenderOptions& Options() {
    // A reference into the shared state: the next Open or Shutdown changes what it shows.
    return State().options;
}

Vec2 ScreenSize() {
    RenderState& s = State();
    if (s.renderer) {
        return {static_cast<float>(s.renderer->Width()), static_cast<float>(s.renderer->Height())};
    }
    // Without a renderer this is the size last opened, or the default 540 x 960.
    return {static_cast<float>(s.options.width), static_cast<float>(s.options.height)};
}

std::string GlVersion() {
    RenderState& s = State();
    if (!s.context) {
        return {};
    }
    s.context->MakeCurrent();
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return text != nullptr ? text : "";
}

bool DrawNow() {
    // Neither presents nor writes the frame; ReadFrame or WriteFramePng can fetch it afterwards.
    return Draw(State());
}

Render::Image ReadFrame() {
    RenderState& s = State();
    if (!s.context || !s.renderer) {
        return {};
    }
    StartupProfile::Step step("frame: read back");
    s.context->MakeCurrent();
    return s.renderer->Read();
}

bool WriteFramePng(const std::string& path, std::string& error) {
    const Render::Image image = ReadFrame();
    StartupProfile::Step step("frame: write PNG");
    // ReadFrame gives an empty image when no back end is open, which is reported here instead of
    // writing an empty file.
    if (image.Empty()) {
        error = "no frame was drawn";
        return false;
    }
    return Render::WritePng(image, path, error);
}

void SetOverlay(OverlayFunction overlay) {
    State().overlay = std::move(overlay);
}

void SetFallbackCamera(const CameraView& view) {
    State().fallback = view;
}

void SetCameraProvider(std::function<std::optional<CameraView>()> provider) {
    State().provider = std::move(provider);
}

// The first view found wins: the provider's, then the scene camera's, then the fallback. An empty
// result from the provider therefore still lets a scene camera decide. The provider runs anew on
// every call.
CameraView CurrentView() {
    RenderState& s = State();
    if (s.provider) {
        if (auto view = s.provider()) {
            return *view;
        }
    }
    if (auto view = Render::SceneCameraView()) {
        return *view;
    }
    return s.fallback;
}

}  // namespace Engine::Rendering

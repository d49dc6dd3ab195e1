// The floor under the game's headless start: the smallest process that opens
// the kind of off-screen GL context the headless renderer opens (Mesa's
// surfaceless EGL platform, OpenGL 3.3 core, no surface), the same way,
// clears a frame of the game's size in a framebuffer of its own and reads it
// back. bench/startup.py starts it beside the game and compares the two.
//
//   bare_gl_read_back [--width W] [--height H]
//
// It prints its steps as the game's --startup-report does, right after the
// read-back, and exits 1 when a step fails or the pixels read back are not
// the colour cleared.

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Steps {
    Clock::time_point origin = Clock::now();
    Clock::time_point last = origin;
    std::string report = "Start-up, step by step:\n";

    void Ended(const char* step) {
        const Clock::time_point now = Clock::now();
        Add(step, now - last);
        last = now;
    }
    void Total(const char* step) { Add(step, Clock::now() - origin); }
    void Add(const char* step, Clock::duration took) {
        char line[160];
        std::snprintf(line, sizeof line, "%9.2f ms  %s\n",
                      std::chrono::duration<double, std::milli>(took).count(), step);
        report += line;
    }
};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "bare_gl_read_back: %s\n", what);
    std::exit(1);
}

int SizeArgument(int argc, char** argv, std::string_view name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (name == argv[i]) {
            const int value = std::atoi(argv[i + 1]);
            if (value < 1 || value > 8192) {
                Fail("sizes go from 1 to 8192 pixels");
            }
            return value;
        }
    }
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    Steps steps;
    const int width = SizeArgument(argc, argv, "--width", 540);
    const int height = SizeArgument(argc, argv, "--height", 960);

    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (clientExtensions == nullptr ||
        std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless") == nullptr) {
        Fail("EGL has no surfaceless platform");
    }
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) == EGL_FALSE) {
        Fail("cannot initialise the surfaceless display");
    }
    steps.Ended("bare: EGL display (the driver's load)");
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (eglChooseConfig(display, configAttributes, &config, 1, &count) == EGL_FALSE || count < 1) {
        Fail("no configuration for off-screen rendering");
    }
    eglBindAPI(EGL_OPENGL_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT ||
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_FALSE) {
        Fail("cannot create and make current an OpenGL 3.3 core context");
    }
    steps.Ended("bare: GL context");

    // Without a surface there is no default framebuffer: one colour buffer
    // of the frame's size to clear and read.
    GLuint framebuffer = 0, colour = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Fail("the colour buffer is incomplete");
    }
    steps.Ended("bare: render target");

    glViewport(0, 0, width, height);
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    steps.Ended("bare: clear");
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    steps.Ended("bare: read back");
    steps.Total("total: from main to the end of the read-back");
    std::fputs(steps.report.c_str(), stdout);
    std::fflush(stdout);

    // The cleared colour, 51 102 153 255, in the first and the last pixel.
    const unsigned char expected[4] = {51, 102, 153, 255};
    for (std::size_t at : {std::size_t{0}, pixels.size() - 4}) {
        if (std::memcmp(&pixels[at], expected, 4) != 0) {
            Fail("the pixels read back are not the colour cleared");
        }
    }
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &framebuffer);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglTerminate(display);
    return 0;
}

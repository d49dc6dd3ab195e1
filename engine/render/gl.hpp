#pragma once
// The OpenGL entry points. On the desktop libepoxy resolves them for
// whichever context is current (a GLFW window or an EGL off-screen context)
// and must be included before any other GL header. In the browser they are
// emscripten's OpenGL ES 3.0 bindings over WebGL2.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

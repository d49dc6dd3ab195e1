#pragma once
// The OpenGL entry points. libepoxy resolves them for whichever context is
// current (a GLFW window or an EGL off-screen context) and must be included
// before any other GL header.

#include <epoxy/gl.h>

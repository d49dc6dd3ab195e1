# Libraries of the renderer. On the desktop libepoxy loads OpenGL for both the
# GLFW window and the EGL off-screen context, GLFW opens windows, EGL gives
# headless contexts without a display server, glm does the matrix algebra,
# libpng writes PNG files quickly and stb (header-only, /usr/include/stb)
# reads them and bakes fonts. In the browser, emscripten's WebGL2 bindings
# stand for OpenGL ES 3.0, and glm and stb come from the folder of header
# links.

add_library(claw_render_deps INTERFACE)
if(EMSCRIPTEN)
    target_include_directories(claw_render_deps SYSTEM INTERFACE ${CLAW_WEB_INCLUDE}
                                                                 ${CLAW_WEB_INCLUDE}/stb)
    target_link_options(claw_render_deps INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
    set(CLAW_RENDER_LIBS claw_render_deps)
    return()
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(CLAW_EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(CLAW_EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(CLAW_PNG REQUIRED IMPORTED_TARGET libpng)
find_package(glfw3 REQUIRED)
find_package(glm QUIET)

target_link_libraries(claw_render_deps INTERFACE PkgConfig::CLAW_EPOXY PkgConfig::CLAW_EGL
                                                PkgConfig::CLAW_PNG glfw)
if(TARGET glm::glm)
    target_link_libraries(claw_render_deps INTERFACE glm::glm)
endif()
target_include_directories(claw_render_deps SYSTEM INTERFACE /usr/include/stb)
set(CLAW_RENDER_LIBS claw_render_deps)

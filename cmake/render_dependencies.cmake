# Libraries of the renderer on the desktop: libepoxy loads OpenGL for both the
# GLFW window and the EGL off-screen context, GLFW opens windows, EGL gives
# headless contexts without a display server, glm does the matrix algebra,
# libpng writes PNG files quickly and stb (header-only, /usr/include/stb)
# reads them and bakes fonts.

find_package(PkgConfig REQUIRED)
pkg_check_modules(CLAW_EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(CLAW_EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(CLAW_PNG REQUIRED IMPORTED_TARGET libpng)
find_package(glfw3 REQUIRED)
find_package(glm QUIET)

add_library(claw_render_deps INTERFACE)
target_link_libraries(claw_render_deps INTERFACE PkgConfig::CLAW_EPOXY PkgConfig::CLAW_EGL
                                                PkgConfig::CLAW_PNG glfw)
if(TARGET glm::glm)
    target_link_libraries(claw_render_deps INTERFACE glm::glm)
endif()
target_include_directories(claw_render_deps SYSTEM INTERFACE /usr/include/stb)
set(CLAW_RENDER_LIBS claw_render_deps)

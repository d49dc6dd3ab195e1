/*
 * Passes GL version strings to ShaderVersionLine and compares the whole result: strings that begin
 * with OpenGL ES expect the ES line plus a precision line, the others, even an empty one, desktop
 * 330 core.
 */
#include "engine/render/shader_program.hpp"

#include <gtest/gtest.h>

TEST(ShaderVersionLine, FollowsTheContextDialect) {
    const struct {
        const char* glVersion;
        const char* line;
    } cases[] = {
        {"4.5 (Core Profile) Mesa 22.3.6", "#version 330 core\n"},
        {"3.3.0 NVIDIA 535", "#version 330 core\n"},
        {"OpenGL ES 3.2 Mesa 22.3.6", "#version 300 es\nprecision highp float;\n"},
        {"OpenGL ES 3.0 (WebGL 2.0)", "#version 300 es\nprecision highp float;\n"},
        {"", "#version 330 core\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Engine::Render::ShaderVersionLine(c.glVersion), c.line) << c.glVersion;
    }
}

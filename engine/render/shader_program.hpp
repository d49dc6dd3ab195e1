#pragma once
// A linked vertex + fragment program. The sources are shared between OpenGL
// 3.3 core, OpenGL ES 3.0 and WebGL2: only the version line differs, picked
// from the context's GL_VERSION.

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/gl.hpp"

namespace Engine::Render {

// "#version 300 es" with a float precision for ES contexts ("OpenGL ES ..."),
// "#version 330 core" otherwise.
std::string ShaderVersionLine(std::string_view glVersion);

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links for the current context, or links from the
    // binary kept in the cache folder by an earlier build of the same
    // sources on the same driver (program_binary_cache.hpp). False with the
    // compiler's message in `error`.
    bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
               std::string& error);
    bool Linked() const { return _program != 0; }
    // Whether a Build failed (and the program stays unusable).
    bool Failed() const { return _failed; }
    // Its first use hands what was drawn before to the rasteriser
    // (glFlush): a driver may build a program's machine code at its first
    // draw, and a software rasteriser then draws the earlier passes
    // meanwhile instead of after it.
    void Use() {
        if (!_used) {
            _used = true;
            glFlush();
        }
        glUseProgram(_program);
    }
    // Location of a uniform, -1 when the program has none of that name.
    GLint Uniform(const char* name);

private:
    GLuint _program = 0;
    bool _failed = false;
    bool _used = false;
    std::unordered_map<std::string, GLint> _uniforms;
};

}  // namespace Engine::Render

/*
 * Turns a pair of shader bodies into a linked GL program. Build puts the context's version line
 * before both bodies, then tries the binary cache, and only compiles and links when that yields
 * nothing. A fresh link is stored under the same two full sources that the next lookup will use.
 * Uniform remembers locations by name, so it is meant for use after Build has succeeded.
 */
#include "engine/render/shader_program.hpp"

#include <fmt/format.h>

#include <vector>

#include "engine/render/program_binary_cache.hpp"

namespace Engine::Render {

// Only the first nine characters decide: "OpenGL ES 3.0" gets the ES header, while "3.3.0" or an
// empty string gets the desktop one.
std::string ShaderVersionLine(std::string_view glVersion) {
    if (glVersion.substr(0, 9) == "OpenGL ES") {
        return "#version 300 es\nprecision highp float;\n";
    }
    return "#version 330 core\n";
}

namespace {

// Returns 0 on failure, with the shader already deleted and its message in log; otherwise the
// caller owns the shader.
GLuint Compile(GLenum stage, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so that an empty log still reads as a terminated string.
        std::vector<char> buffer(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, buffer.data());
        log = buffer.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (_program != 0) {
        glDeleteProgram(_program);
    }
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertexBody,
                          std::string_view fragmentBody, std::string& error) {
    // Every early return below leaves this set; only the two successful ends clear it.
    _failed = true;  // until linked
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const std::string head = ShaderVersionLine(version != nullptr ? version : "");
    const std::string vertexSource = head + std::string(vertexBody);
    const std::string fragmentSource = head + std::string(fragmentBody);
    _program = glCreateProgram();
    if (ProgramBinaryCache::Load(_program, vertexSource, fragmentSource)) {
        _failed = false;
        return true;
    }
    // A refused binary leaves the program in a state of its own: start over.
    glDeleteProgram(_program);
    // Linked() tests for zero, so a failed compile must not leave the deleted name here.
    _program = 0;
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (vs == 0) {
        error = fmt::format("The {0} vertex shader does not compile: {1}", name, log);
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (fs == 0) {
        glDeleteShader(vs);
        error = fmt::format("The {0} fragment shader does not compile: {1}", name, log);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
#ifndef __EMSCRIPTEN__
    // The hint takes effect at the next link, so it has to come before glLinkProgram.
    glProgramParameteri(_program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
    glLinkProgram(_program);
    // GL keeps attached shaders alive until the program goes, so both can be released whether or
    // not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char buffer[1024] = {};
        glGetProgramInfoLog(_program, sizeof buffer, nullptr, buffer);
        error = fmt::format("The {0} shaders do not link: {1}", name, buffer);
        glDeleteProgram(_program);
        _program = 0;
        return false;
    }
    ProgramBinaryCache::Store(_program, vertexSource, fragmentSource);
    _failed = false;
    return true;
}

GLint ShaderProgram::Uniform(const char* name) {
    auto it = _uniforms.find(name);
    if (it == _uniforms.end()) {
        // A missing uniform's -1 is kept too, so the driver is asked once per name.
        it = _uniforms.emplace(name, glGetUniformLocation(_program, name)).first;
    }
    return it->second;
}

}  // namespace Engine::Render

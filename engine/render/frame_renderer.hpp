#pragma once
// The GL side of a frame: draws a FrameScene into an off-screen multisampled
// target and resolves it into a plain colour buffer, which a window shows and
// a headless run reads back. Needs a current GL 3.3 core or ES 3.0 context.

#include <array>
#include <memory>
#include <string>

#include "engine/render/font_atlas.hpp"
#include "engine/render/frame_scene.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/image.hpp"
#include "engine/render/shader_program.hpp"

namespace Engine::Render {

class FrameRenderer {
public:
    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // False with a message in `error` when a shader or the target fails.
    bool Init(int width, int height, int samples, const std::string& fontPath, std::string& error);
    // Re-creates the target at another size (a resized window).
    bool Resize(int width, int height);
    int Width() const { return _width; }
    int Height() const { return _height; }
    const FontAtlas& Font() const { return _font; }

    void Draw(const FrameScene& frame);
    // The resolved frame, the framebuffer a window blits from.
    GLuint ResolvedFramebuffer() const { return _resolveFbo; }
    Image Read() const;
    bool HasFrame() const { return _hasFrame; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    struct DynamicBuffer {
        GLuint vao = 0, vbo = 0, ibo = 0;
    };
    bool CreateTarget(std::string& error);
    void DestroyTarget();
    void DrawMeshes(const FrameScene& frame, const std::vector<MeshDraw>& draws,
                    const float* viewProj);
    void DrawWorldQuads(const WorldQuadBatch& batch, ShaderProgram& program,
                        const FrameScene& frame, const float* viewProj);
    void DrawUi(const FrameScene& frame);

    int _width = 0, _height = 0, _samples = 0;
    bool _hasFrame = false;
    GLuint _msaaFbo = 0, _msaaColor = 0, _msaaDepth = 0;
    GLuint _resolveFbo = 0, _resolveColor = 0;
    GLuint _emptyVao = 0;
    GLuint _fontTexture = 0;
    std::array<GpuMesh, 5> _meshes{};
    DynamicBuffer _quads, _ui;
    ShaderProgram _lit, _sky, _shadow, _particle, _uiProgram;
    FontAtlas _font;
};

}  // namespace Engine::Render

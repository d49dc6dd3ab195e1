#pragma once
// The GL side of a frame: draws a FrameScene into an off-screen multisampled
// target and resolves it into a plain colour buffer, which a window shows and
// a headless run reads back. Needs a current GL 3.3 core or ES 3.0 context.
//
// Shadows: first the shadow casters are drawn from the light into a depth
// map (`shadowMapSize` texels square) that covers the view out to
// ShadowDistance; the lit meshes then look their shadows up in it. With a
// size of 0, or when the depth map cannot be made, the frame's soft round
// blob shadows are drawn instead.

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

    // How far from the camera the depth map reaches, in world units; shadows
    // fade out towards it.
    static constexpr float ShadowDistance = 80.0f;

    // The UI's font from `fontPath` (empty: the default font), read without
    // GL, so that it can be read while a context is still being made. Not
    // loaded, with a warning, when there is none: text is left out.
    static FontAtlas LoadFont(const std::string& fontPath);
    // Needs the current context; `font` becomes the UI's text atlas. False
    // with a message in `error` when a shader or the target fails.
    bool Init(int width, int height, int samples, FontAtlas font, int shadowMapSize,
              std::string& error);
    // Re-creates the target at another size (a resized window).
    bool Resize(int width, int height);
    int Width() const { return _width; }
    int Height() const { return _height; }
    const FontAtlas& Font() const { return _font; }
    // Whether shadows come from the light's depth map (else blob shadows).
    // The map itself is made by the first frame with lit meshes.
    bool HasShadowMap() const { return _shadowSize > 0; }

    void Draw(const FrameScene& frame);
    // Draws the resolved frame over the whole default framebuffer, `width` x
    // `height` pixels (a window's, scaled to it), for the context to present.
    void Show(int width, int height);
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
    // The colour buffers; the depth buffer is added by the first frame that
    // tests depth (AddDepth), so that a frame of sky and UI alone, as a
    // splash screen's, neither makes nor clears one.
    bool CreateTarget(std::string& error);
    void DestroyTarget();
    bool AddDepth();
    // The depth map of _shadowSize texels square; false (and no map) when
    // this GL cannot make it.
    bool CreateShadowMap();
    // Fits the light's view to the part of the camera's view within
    // ShadowDistance and draws the casters' depth into the map.
    void DrawShadowMap(const FrameScene& frame, float aspect);
    // `cullHiddenFaces`: leave out the faces of closed meshes that cannot
    // be seen (opaque meshes only: see-through ones show their far side).
    void DrawMeshes(const FrameScene& frame, const std::vector<MeshDraw>& draws,
                    const float* viewProj, bool cullHiddenFaces);
    // `program` is built from QuadVertex and `fragment` on first use.
    void DrawWorldQuads(const WorldQuadBatch& batch, ShaderProgram& program, const char* name,
                        const char* fragment, const FrameScene& frame, const float* viewProj);
    void DrawUi(const FrameScene& frame);
    // Builds the program on first use; false, with the compiler's message
    // logged once, when it does not build.
    bool Ready(ShaderProgram& program, const char* name, const char* vertex, const char* fragment);
    // The multisampled buffer averaged into the resolved one.
    void Resolve();
    // Whether Resolve draws with the resolve program (desktop GL with
    // multisampling) rather than blitting.
    bool ShaderResolve() const { return _desktopGl && _samples > 0; }
    // Draws a triangle over the whole target with `program` (made current),
    // which reads `texture` (bound as `target`) through its uFrame sampler.
    void DrawFullScreen(ShaderProgram& program, GLenum target, GLuint texture);

    int _width = 0, _height = 0, _samples = 0;
    // Desktop GL (not ES 3.0 or WebGL2): the resolve and Show draw with
    // programs of their own instead of blitting.
    bool _desktopGl = false;
#ifndef __EMSCRIPTEN__
    GLint _resolveSamples = 0;  // the samples the colour texture has (desktop GL only)
#endif
    bool _hasFrame = false;
    bool _depthFailed = false;
    GLuint _msaaFbo = 0, _msaaColor = 0, _msaaDepth = 0, _msaaColorTexture = 0;
    // The resolved colour: a texture on desktop GL, where Show samples it,
    // else a renderbuffer.
    GLuint _resolveFbo = 0, _resolveColor = 0, _resolveTexture = 0;
    GLuint _emptyVao = 0;
    GLuint _fontTexture = 0;
    GLuint _shadowFbo = 0, _shadowDepth = 0;
    int _shadowSize = 0;
    std::array<float, 16> _lightViewProj{};
    float _shadowTexelWorld = 0.0f;
    std::array<GpuMesh, MeshKindCount> _meshes{};
    DynamicBuffer _quads, _ui;
    ShaderProgram _lit, _depth, _sky, _shadow, _particle, _uiProgram, _resolve, _show;
    FontAtlas _font;
};

}  // namespace Engine::Render

/*
 * Draws a frame of sky, meshes, shadows, particles and UI with OpenGL into an off-screen, usually
 * multisampled target, averages its samples into a second buffer, and from there shows it in a
 * window or reads it back as an image. Init has to succeed before the first Draw: it makes the
 * targets, the UI and resolve programs, the vertex buffers and the font texture. The other
 * programs, the depth buffer and the shadow map wait for the first frame that needs them. The
 * passes share GL state, so their order in Draw matters. Show and Read use the buffer that the
 * last Draw resolved, and a change of size discards it.
 */
#include "engine/render/frame_renderer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/glm_convert.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/shaders.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/startup_profile.hpp"

namespace Engine::Render {
namespace {

// glUniform writes to the program in use, so Use has to be called on the right program before
// this.
void SetVec3(GLint location, Vec3 v) {
    glUniform3f(location, v.x, v.y, v.z);
}
// Alpha is left out. The scaled result is not clamped: a red of 0.5 at a light intensity of 3
// arrives in the shader as 1.5.
void SetRgb(GLint location, Color4 c, float scale = 1.0f) {
    glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

// Perspective projection for the engine's left-handed frame (+Z forward).
glm::mat4 ViewProjection(const CameraView& view, float aspect) {
    const Quat q = view.rotation;
    // glm's quaternion constructor takes w first. A point is turned and then moved, which makes
    // this the camera's place in the world; the inverse below turns it into the view matrix.
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), ToGlm(view.position)) *
                                    glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
    // The clamps keep the projection finite: near and far clips both given as 0 become 0.001 and
    // 0.01, and a field of view of 180 degrees, whose half has no finite tangent, becomes 170.
    const glm::mat4 projection = glm::perspectiveLH_NO(
        glm::radians(std::clamp(view.fieldOfView, 1.0f, 170.0f)), aspect,
        std::max(view.nearClip, 0.001f), std::max(view.farClip, view.nearClip + 0.01f));
    return projection * glm::inverse(cameraToWorld);
}

// How far from the eye the near clipping plane reaches, out to its corners
// (with ViewProjection's clamps).
float NearPlaneReach(const CameraView& view, float aspect) {
    const float nearClip = std::max(view.nearClip, 0.001f);
    const float slope = std::tan(glm::radians(std::clamp(view.fieldOfView, 1.0f, 170.0f)) * 0.5f);
    // The distance to a corner by Pythagoras: forward 1, up slope and sideways slope * aspect, all
    // times the near clip. At 90 degrees, aspect 1 and a near clip of 0.1 this is 0.1 * sqrt(3),
    // about 0.173.
    return nearClip * std::sqrt(1.0f + slope * slope * (1.0f + aspect * aspect));
}

// Whether `point` is within `reach` of the box from `lo` to `hi` along
// every axis.
bool NearBox(Vec3 point, Vec3 lo, Vec3 hi, float reach) {
    // Errs towards true: a point diagonally off a corner can pass while farther away than the
    // reach. DrawMeshes then merely draws both sides of a mesh that it could have culled.
    return point.x > lo.x - reach && point.x < hi.x + reach && point.y > lo.y - reach &&
           point.y < hi.y + reach && point.z > lo.z - reach && point.z < hi.z + reach;
}

// The light's orthographic view of `corners` (world points), as a matrix to
// clip space: x and y span the points' box across the light, snapped to
// whole texels of a map `size` texels wide so that the shadows of still
// objects do not crawl while the camera moves; z spans from `nearest` (the
// casters' side towards the light) to the farthest point.
glm::mat4 LightViewProjection(Vec3 towardsLight, const std::vector<glm::vec3>& corners,
                              float nearest, int size, float& texelWorld) {
    // The direction in which the light travels. A zero vector cannot be normalized, so the light
    // must have a direction.
    const glm::vec3 f = -glm::normalize(ToGlm(towardsLight));
    // A light from almost straight above is nearly parallel to the y axis, and the cross product
    // below would shrink towards zero; the z axis takes over as up there.
    const glm::vec3 up = std::fabs(f.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 r = glm::normalize(glm::cross(up, f));
    // Already of unit length, since f and r are perpendicular unit vectors.
    const glm::vec3 u = glm::cross(f, r);
    // Starts inside out, so that the first corner sets both ends. The list must hold at least one
    // corner.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& c : corners) {
        const glm::vec3 p{glm::dot(c, r), glm::dot(c, u), glm::dot(c, f)};
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Can only extend the range towards the light. Without casters `nearest` is still 1e30 and
    // changes nothing.
    lo.z = std::min(lo.z, nearest);
    // A square map: the larger side, rounded up to whole units, so that the
    // texel size stays put while the camera only moves.
    const float extent = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) + 1.0f);
    // World units per texel, also handed back to the caller. Points spanning 30.4 units give an
    // extent of ceil(31.4) = 32, which on a map of 1024 texels is 0.03125 per texel.
    texelWorld = extent / static_cast<float>(size);
    const float half = extent * 0.5f;
    // The centre moves in whole texels: at 0.03125 per texel, 5.01 is 160.32 texels, rounded to
    // 160, which is 5.0. The shift is at most half a texel, and the unit added to the extent
    // leaves room for it.
    const float cx = std::round((lo.x + hi.x) * 0.5f / texelWorld) * texelWorld;
    const float cy = std::round((lo.y + hi.y) * 0.5f / texelWorld) * texelWorld;
    // The lower bound avoids dividing by zero when the whole range lies at one depth.
    const float hz = std::max((hi.z - lo.z) * 0.5f, 0.01f);
    const float cz = (hi.z + lo.z) * 0.5f;
    // glm indexes columns first, so the loop writes r, u and f as the rows of the matrix. A point
    // then gets x = (dot(p, r) - cx) / half, which is 1 at cx + half, and its z runs from -1 at
    // the nearest depth to 1 at the farthest. With w at 1 there is no perspective.
    glm::mat4 m(0.0f);
    for (int i = 0; i < 3; ++i) {
        m[i][0] = r[i] / half;
        m[i][1] = u[i] / half;
        m[i][2] = f[i] / hz;
    }
    m[3] = {-cx / half, -cy / half, -cz / hz, 1.0f};
    return m;
}

}  // namespace

FrameRenderer::FrameRenderer() = default;

// Needs the GL context to be current still. GL ignores the name 0 in its delete calls, so handles
// that are 0 need no tests here.
FrameRenderer::~FrameRenderer() {
    DestroyTarget();
    for (GpuMesh& m : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (DynamicBuffer* b : {&_quads, &_ui}) {
        glDeleteVertexArrays(1, &b->vao);
        glDeleteBuffers(1, &b->vbo);
        glDeleteBuffers(1, &b->ibo);
    }
    glDeleteVertexArrays(1, &_emptyVao);
    glDeleteTextures(1, &_fontTexture);
    glDeleteFramebuffers(1, &_shadowFbo);
    glDeleteTextures(1, &_shadowDepth);
}

// Makes no GL call of its own and returns the atlas by value, so the font can be prepared apart
// from Init, which takes it over and uploads it.
FontAtlas FrameRenderer::LoadFont(const std::string& fontPath) {
    StartupProfile::Step step("renderer: font atlas");
    FontAtlas font;
    const std::string path = fontPath.empty() ? FontAtlas::FindDefaultFont() : fontPath;
    if (path.empty()) {
        Log::Warning("No font file found: UI text is not drawn.");
    } else {
        // The result is not needed: Load logs its own error, and Init asks Loaded() before it
        // makes a texture.
        font.Load(path);
    }
    return font;
}

// Needs a current GL context. The sample count is settled before CreateTarget uses it, and
// CreateTarget runs before the resolve program is built, because it finds out the number of
// samples written into that shader. On false, `error` tells why, and what was made so far is left
// to the destructor.
bool FrameRenderer::Init(int width, int height, int samples, FontAtlas font, int shadowMapSize,
                         std::string& error) {
    // At least one pixel each way: Draw divides by the height for the aspect ratio, and the
    // buffers need a real size.
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
#ifndef __EMSCRIPTEN__
    // Desktop GL resolves the samples, and shows the frame in a window, with
    // programs of its own: a driver's blit can cost far more on its first
    // use than the whole frame (a software rasteriser builds it anew in
    // every process), while the programs are built and cached like the
    // others. ES 3.0 and WebGL2 have no multisampled textures and keep the
    // blits.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The version string of an ES context begins with "OpenGL ES", nine characters. A null string
    // counts as not desktop and so selects the blits.
    _desktopGl = version != nullptr && std::string_view(version).substr(0, 9) != "OpenGL ES";
    if (_desktopGl) {
        GLint maxTextureSamples = 0;
        glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &maxTextureSamples);
        // A multisampled texture may allow fewer samples than a renderbuffer, so the smaller limit
        // counts for both.
        maxSamples = std::min(maxSamples, maxTextureSamples);
    }
#endif
    // Asking for 8 where GL offers 4 gives 4, and a negative count gives 0.
    _samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
    // A single sample smooths nothing, so it is treated as no multisampling.
    if (_samples == 1) {
        _samples = 0;
    }
    {
        StartupProfile::Step step("renderer: render target");
        if (!CreateTarget(error)) {
            return false;
        }
    }
    {
        StartupProfile::Step step("renderer: compile and link the shaders");
#ifndef __EMSCRIPTEN__
        // The resolve averages as many samples as the target was given, a
        // count written into its code so that its loop unrolls.
        if (ShaderResolve() &&
            !_resolve.Build(
                "resolve", Shaders::SkyVertex,
                fmt::format("#define SAMPLES {0}\n{1}", _resolveSamples, Shaders::ResolveFragment),
                error)) {
            return false;
        }
#endif
        // The UI's program; the others are built by the first frame that
        // draws with them (Ready), so that a start on a screen without
        // meshes, as the splash, compiles none of them, nor the sky's when
        // the UI hides it.
        if (!_uiProgram.Build("ui", Shaders::UiVertex, Shaders::UiFragment, error)) {
            return false;
        }
    }

    // An optional, so that reset() can end this timed step further down without a scope around all
    // the buffer code.
    std::optional<StartupProfile::Step> buffersStep;
    buffersStep.emplace("renderer: meshes and vertex buffers");
    // The place in _meshes is the kind's number, and the draw loops look meshes up by it. The data
    // is uploaded once, and the copy in memory goes at the end of each round.
    for (int k = 0; k < MeshKindCount; ++k) {
        const MeshData data = BuildMesh(static_cast<MeshKind>(k));
        GpuMesh& m = _meshes[static_cast<std::size_t>(k)];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        // The vertex array records the index buffer bound while it is itself bound, so this has to
        // follow glBindVertexArray. Drawing then needs just the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // Also records the buffer now bound to GL_ARRAY_BUFFER as the source of this attribute,
        // which is why m.vbo is bound first. The locations 0 and 1 must agree with the mesh vertex
        // shaders.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        m.count = static_cast<GLsizei>(data.indices.size());
    }

    // World quads: position, corner, colour.
    glGenVertexArrays(1, &_quads.vao);
    // Just the names and the layout are set up here. DrawWorldQuads fills the buffers before each
    // of its draws; the layout stays valid, as it refers to the buffers and not to their storage.
    glGenBuffers(1, &_quads.vbo);
    glGenBuffers(1, &_quads.ibo);
    glBindVertexArray(_quads.vao);
    glBindBuffer(GL_ARRAY_BUFFER, _quads.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quads.ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(WorldQuadVertex),
                          reinterpret_cast<void*>(offsetof(WorldQuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(WorldQuadVertex),
                          reinterpret_cast<void*>(offsetof(WorldQuadVertex, cornerX)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(WorldQuadVertex),
                          reinterpret_cast<void*>(offsetof(WorldQuadVertex, color)));

    // UI: position, uv, colour, shape.
    glGenVertexArrays(1, &_ui.vao);
    glGenBuffers(1, &_ui.vbo);
    glGenBuffers(1, &_ui.ibo);
    glBindVertexArray(_ui.vao);
    glBindBuffer(GL_ARRAY_BUFFER, _ui.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ui.ibo);
    // Each pointer names the first field of a run: two floats from x, two from u, four from r and
    // four from shape. The fields of each run must stay next to one another in UiVertex.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, shape)));
    // Unbound, so that a later index buffer binding does not change the UI's vertex array.
    glBindVertexArray(0);
    // For draws whose vertices have no attributes: a core profile still wants a vertex array
    // bound.
    glGenVertexArrays(1, &_emptyVao);
    buffersStep.reset();

    // The font: text is optional, a missing font only leaves labels out.
    _font = std::move(font);
    if (_font.Loaded()) {
        StartupProfile::Step step("renderer: font texture");
        glGenTextures(1, &_fontTexture);
        glBindTexture(GL_TEXTURE_2D, _fontTexture);
        // The atlas has one byte per texel and no padding. With GL's default alignment of 4, rows
        // of 510 bytes would be read as 512 and the glyphs would come out slanted.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _font.AtlasWidth(), _font.AtlasHeight(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, _font.AtlasPixels().data());
        // The default minifying filter wants mipmaps, which are not made here, and without them
        // the texture would be incomplete. Blending neighbouring distances also keeps the glyph
        // edges smooth at other sizes.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Just the size is settled here; DrawShadowMap makes the map itself when it first needs it. A
    // size of 0 or less asks for no depth map.
    if (shadowMapSize > 0) {
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        _shadowSize = std::min(shadowMapSize, static_cast<int>(maxSize));
    }
    return true;
}

// Called by DrawShadowMap while _shadowFbo is 0. The map depends on _shadowSize alone, so Resize
// leaves it as it is.
bool FrameRenderer::CreateShadowMap() {
    StartupProfile::Step step("renderer: shadow depth map");
    glGenTextures(1, &_shadowDepth);
    glBindTexture(GL_TEXTURE_2D, _shadowDepth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, _shadowSize, _shadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a comparison gives each lookup a 2 x 2 blend.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups return the result of a comparison instead of the stored depth: 1 where the reference
    // is no farther from the light than the stored value, 0 where something nearer shadows it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &_shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowDepth, 0);
    // There is no colour attachment, so drawing and reading of colour are both switched off; some
    // GL versions call the framebuffer incomplete otherwise.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Warning(
            fmt::format("No {0} x {0} shadow depth map on this GL: blob shadows are drawn instead.",
                        _shadowSize));
        glDeleteFramebuffers(1, &_shadowFbo);
        glDeleteTextures(1, &_shadowDepth);
        // Clearing the names and the size marks the map as absent, so that later frames do not try
        // to make it again.
        _shadowFbo = _shadowDepth = 0;
        _shadowSize = 0;
    }
    return complete;
}

// Fits the light's view round the part of the camera's view out to ShadowDistance, keeps the
// matrix and texel size for DrawMeshes, and draws the depth of the casters. See-through meshes
// cast nothing here, as just the opaque list is walked. It leaves its own framebuffer and viewport
// set, so Draw must set both again afterwards.
void FrameRenderer::DrawShadowMap(const FrameScene& frame, float aspect) {
    const CameraView& view = frame.view;
    const glm::quat q(view.rotation.w, view.rotation.x, view.rotation.y, view.rotation.z);
    const glm::vec3 forward = q * glm::vec3(0, 0, 1);
    const glm::vec3 up = q * glm::vec3(0, 1, 0);
    const glm::vec3 right = q * glm::vec3(1, 0, 0);
    // The same clamp as in ViewProjection, so that the covered volume matches what the camera
    // sees.
    const float tanHalf = std::tan(glm::radians(std::clamp(view.fieldOfView, 1.0f, 170.0f)) * 0.5f);
    std::vector<glm::vec3> corners;
    const float nearD = std::max(view.nearClip, 0.001f);
    // A shorter covered distance gives finer shadow texels. std::clamp needs ordered bounds, so
    // ShadowDistance must be at least nearD + 0.01.
    const float farD = std::clamp(view.farClip, nearD + 0.01f, ShadowDistance);
    // Four corners at each of two distances, eight in all. At a distance of 10, with a 90 degree
    // view and aspect 2, h is 10 and w is 20.
    for (float d : {nearD, farD}) {
        const glm::vec3 centre = ToGlm(view.position) + forward * d;
        const float h = d * tanHalf, w = h * aspect;
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                corners.push_back(centre + right * (sx * w) + up * (sy * h));
            }
        }
    }
    // Casters between the light and the covered area shadow it too: the
    // depth range starts at the one nearest the light.
    const glm::vec3 f = -glm::normalize(ToGlm(frame.light.towardsLight));
    float nearest = 1e30f;
    bool casters = false;
    for (const MeshDraw& d : frame.opaque) {
        if (d.castShadows) {
            casters = true;
            const glm::vec3 lo = ToGlm(d.boundsMin), hi = ToGlm(d.boundsMax);
            const glm::vec3 centre = (lo + hi) * 0.5f;
            // Uses the sphere round the box, which holds whatever the light's direction: a box of
            // 2 x 2 x 1 has a diagonal of 3, so with its centre at depth 10 it may begin at 8.5.
            nearest = std::min(nearest, glm::dot(centre, f) - glm::length(hi - lo) * 0.5f);
        }
    }
    const glm::mat4 lightViewProj = LightViewProjection(frame.light.towardsLight, corners, nearest,
                                                        _shadowSize, _shadowTexelWorld);
    // Stored column by column, as GL expects it with GL_FALSE for transpose, since both this pass
    // and DrawMeshes upload it.
    std::copy_n(glm::value_ptr(lightViewProj), 16, _lightViewProj.begin());

    if (_shadowFbo == 0 && !CreateShadowMap()) {
        return;  // this frame without shadows, the next ones with blob shadows
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, _shadowSize, _shadowSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // glClear obeys the depth mask, so writing must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The clear comes before this return, or shadows of an earlier frame would stay in the map.
    // Without casters the depth program is not even built.
    if (!casters || !Ready(_depth, "depth", Shaders::DepthVertex, Shaders::DepthFragment)) {
        return;  // cleared: nothing shadows
    }
    // Depth pushed away from the light by the slope, against shadow acne.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    _depth.Use();
    glUniformMatrix4fv(_depth.Uniform("uLightViewProj"), 1, GL_FALSE, _lightViewProj.data());
    const GLint model = _depth.Uniform("uModel");
    for (const MeshDraw& d : frame.opaque) {
        if (!d.castShadows) {
            continue;
        }
        const GpuMesh& mesh = _meshes[static_cast<std::size_t>(d.kind)];
        glUniformMatrix4fv(model, 1, GL_FALSE, d.model.data());
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    }
    // Left on, the offset would also shift the depths of the meshes drawn next.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Works from _width, _height, _samples and _desktopGl, which must be set before. Depth is left to
// AddDepth. On failure the objects made so far keep their names, so that DestroyTarget can delete
// them.
bool FrameRenderer::CreateTarget(std::string& error) {
    // The resolved colour buffer.
    glGenFramebuffers(1, &_resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolveFbo);
    // Desktop GL needs a texture, because Show samples it in a shader. A renderbuffer is enough
    // where the frame is just blitted and read back.
    if (_desktopGl) {
        glGenTextures(1, &_resolveTexture);
        glBindTexture(GL_TEXTURE_2D, _resolveTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _resolveTexture,
                               0);
    } else {
        glGenRenderbuffers(1, &_resolveColor);
        glBindRenderbuffer(GL_RENDERBUFFER, _resolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  _resolveColor);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "The off-screen colour buffer is incomplete.";
        return false;
    }
    // The multisampled buffer drawn into: a texture where the resolve
    // shader reads it, else a renderbuffer.
    glGenFramebuffers(1, &_msaaFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _msaaFbo);
#ifndef __EMSCRIPTEN__
    if (ShaderResolve()) {
        glGenTextures(1, &_msaaColorTexture);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, _msaaColorTexture);
        // GL_TRUE asks for fixed sample positions. GL demands that of a multisampled texture
        // sharing a framebuffer with a renderbuffer, as this one does once AddDepth has attached
        // the depth.
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, _samples, GL_RGBA8, _width, _height,
                                GL_TRUE);
        // The driver may give more samples than asked for (the next count
        // it supports); the resolve averages all it gave.
        glGetTexLevelParameteriv(GL_TEXTURE_2D_MULTISAMPLE, 0, GL_TEXTURE_SAMPLES,
                                 &_resolveSamples);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE,
                               _msaaColorTexture, 0);
    }
#endif
    // Outside the #ifndef because web builds use this path too. With _samples at 0 the storage is
    // single-sampled.
    if (!ShaderResolve()) {
        glGenRenderbuffers(1, &_msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, _msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  _msaaColor);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = fmt::format("The off-screen frame buffer ({0} samples) is incomplete.", _samples);
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Attaches depth to the current target when a frame first needs it, and returns at once on later
// calls. DestroyTarget clears _msaaDepth, so after a change of size the next such frame makes a
// new one; _depthFailed outlasts that, and a failure is not tried again.
bool FrameRenderer::AddDepth() {
    if (_msaaDepth != 0 || _depthFailed) {
        return _msaaDepth != 0;
    }
    StartupProfile::Step step("renderer: depth buffer");
    glGenRenderbuffers(1, &_msaaDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _msaaDepth);
    // The sample count has to match the colour buffer's, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, _width,
                                     _height);
    glBindFramebuffer(GL_FRAMEBUFFER, _msaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _msaaDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error(fmt::format(
            "The off-screen depth buffer ({0} samples) is incomplete: drawn without it.",
            _samples));
        // Detached, the colour buffer can be drawn into again by itself. GL lets the depth test
        // pass when there is no depth buffer, so meshes then cover one another in drawing order.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        glDeleteRenderbuffers(1, &_msaaDepth);
        _msaaDepth = 0;
        _depthFailed = true;  // said once
        return false;
    }
    return true;
}

void FrameRenderer::DestroyTarget() {
    glDeleteFramebuffers(1, &_msaaFbo);
    glDeleteFramebuffers(1, &_resolveFbo);
    glDeleteRenderbuffers(1, &_msaaColor);
    glDeleteRenderbuffers(1, &_msaaDepth);
    glDeleteRenderbuffers(1, &_resolveColor);
    glDeleteTextures(1, &_resolveTexture);
    glDeleteTextures(1, &_msaaColorTexture);
    // The zeros matter beyond tidiness: AddDepth takes a non-zero _msaaDepth to mean that depth is
    // attached. Clearing _hasFrame makes Read return an empty image until the next Draw.
    _msaaFbo = _resolveFbo = _msaaColor = _msaaDepth = _resolveColor = _resolveTexture =
        _msaaColorTexture = 0;
    _hasFrame = false;
}

bool FrameRenderer::Resize(int width, int height) {
    // Clamped before the comparison, so that a window of 0 x 0 becomes 1 x 1 and repeated calls
    // with that size change nothing.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == _width && height == _height) {
        return true;
    }
    DestroyTarget();
    // CreateTarget reads the size from the members, so they are stored first.
    _width = width;
    _height = height;
    std::string error;
    if (!CreateTarget(error)) {
        Log::Error(error);
        return false;
    }
    return true;
}

// Opaque meshes come first and fill the depth buffer; the blended passes test against it without
// writing, and the UI ignores it. The shadow map is drawn before all of them because lit meshes
// look it up. Ends with framebuffer 0 bound and blending, depth testing and culling off, which
// Show's full-screen draw relies on.
void FrameRenderer::Draw(const FrameScene& frame) {
    const float aspect = static_cast<float>(_width) / static_cast<float>(_height);
    // The depth map is only looked up by lit meshes.
    if (HasShadowMap() && (!frame.opaque.empty() || !frame.transparent.empty())) {
        DrawShadowMap(frame, aspect);
    }
    if (!frame.opaque.empty() || !frame.transparent.empty() || !frame.shadows.Empty() ||
        !frame.particles.Empty()) {
        // A frame of sky and UI alone gets no depth buffer. The result is not checked, since
        // drawing goes on without depth.
        AddDepth();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _msaaFbo);
    // DrawShadowMap may have left the viewport at the size of its map.
    glViewport(0, 0, _width, _height);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // The horizon colour is what remains visible when the sky's program cannot be built.
    glClearColor(frame.sky.horizon.r, frame.sky.horizon.g, frame.sky.horizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const glm::mat4 viewProj = ViewProjection(frame.view, aspect);
    const float* vp = glm::value_ptr(viewProj);
    const Vec3 towardsLight = frame.light.towardsLight.Normalized();
    const float intensity = frame.light.intensity;

    // Sky, unless an opaque UI rectangle hides all of it (a splash or a
    // menu over the whole screen).
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // The cover test comes first, so that a fully covered sky does not get its program built.
    if (!frame.ui.CoversFrame(static_cast<float>(_width), static_cast<float>(_height)) &&
        Ready(_sky, "sky", Shaders::SkyVertex, Shaders::SkyFragment)) {
        _sky.Use();
        // Takes clip positions back to the world, so that a pixel can be given its viewing
        // direction.
        const glm::mat4 inverseViewProj = glm::inverse(viewProj);
        glUniformMatrix4fv(_sky.Uniform("uInverseViewProj"), 1, GL_FALSE,
                           glm::value_ptr(inverseViewProj));
        SetVec3(_sky.Uniform("uCameraPos"), frame.view.position);
        SetRgb(_sky.Uniform("uSkyTop"), frame.sky.top);
        SetRgb(_sky.Uniform("uSkyHorizon"), frame.sky.horizon);
        SetVec3(_sky.Uniform("uLightDir"), towardsLight);
        SetRgb(_sky.Uniform("uLightColor"), frame.light.color, intensity);
        glBindVertexArray(_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    // Opaque meshes.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    DrawMeshes(frame, frame.opaque, vp, true);

    glEnable(GL_BLEND);
    // Alpha has its own factors so that the frame stays opaque: a half-transparent pixel over
    // alpha 1 gives 0.5 + 1 * 0.5 = 1. The colour factors would give 0.25 + 0.5 = 0.75, and the
    // image from Read would be partly see-through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by opaque ones but do not hide each other.
    glDepthMask(GL_FALSE);
    // Blob shadows (without a depth map), pulled slightly towards the camera
    // against z-fighting.
    if (!HasShadowMap()) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -2.0f);
        DrawWorldQuads(frame.shadows, _shadow, "shadow", Shaders::ShadowFragment, frame, vp);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    // See-through meshes, back to front, their far sides showing through.
    DrawMeshes(frame, frame.transparent, vp, false);
    // After the see-through meshes, which wrote no depth: particles behind such a mesh are
    // therefore blended over it.
    DrawWorldQuads(frame.particles, _particle, "particle", Shaders::ParticleFragment, frame, vp);

    // The UI over everything.
    glDisable(GL_DEPTH_TEST);
    DrawUi(frame);

    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    // Has to precede Resolve: its full-screen triangle must replace the old contents of the
    // resolved buffer, not mix with them.
    glDisable(GL_BLEND);
    Resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _hasFrame = true;
}

// Builds a program at its first use. On false the caller leaves its pass out and the rest of the
// frame goes on; a failed program is not built again, which would cost time and a log line per
// frame.
bool FrameRenderer::Ready(ShaderProgram& program, const char* name, const char* vertex,
                          const char* fragment) {
    if (program.Linked()) {
        return true;
    }
    if (program.Failed()) {
        return false;  // said once
    }
    std::string error;
    if (!program.Build(name, vertex, fragment, error)) {
        Log::Error(error);
        return false;
    }
    return true;
}

void FrameRenderer::Resolve() {
#ifndef __EMSCRIPTEN__
    // The viewport is still the size of the frame, as Draw set it, so the triangle covers the
    // whole buffer.
    if (ShaderResolve()) {
        glBindFramebuffer(GL_FRAMEBUFFER, _resolveFbo);
        DrawFullScreen(_resolve, GL_TEXTURE_2D_MULTISAMPLE, _msaaColorTexture);
        return;
    }
#endif
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo);
    // A blit from a multisampled buffer cannot scale, so both rectangles are equal here; fitting
    // the frame to the window is left to Show.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

// Stretches the last resolved frame over the whole window, without keeping its proportions when
// the two differ. Swapping the window's buffers is left to the caller.
void FrameRenderer::Show(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    if (_desktopGl && Ready(_show, "show", Shaders::SkyVertex, Shaders::ShowFragment)) {
        DrawFullScreen(_show, GL_TEXTURE_2D, _resolveTexture);
        return;
    }
    // Reached on ES and the web, and on desktop GL when the program could not be built. Just the
    // read side is bound, so the blit writes to the window's framebuffer bound above.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFbo);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The caller binds the framebuffer and sets the viewport first. The fragment shader must name its
// sampler uFrame, and `target` must fit that sampler's type.
void FrameRenderer::DrawFullScreen(ShaderProgram& program, GLenum target, GLuint texture) {
    program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(target, texture);
    glUniform1i(program.Uniform("uFrame"), 0);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Unbound, so that the texture is not left on unit 0 when the next frame renders into it.
    glBindTexture(target, 0);
}

// Draws in the order of the list, so blended meshes must already be sorted back to front. What
// holds for the whole list is set once before the loop, and the loop sets what differs by mesh.
void FrameRenderer::DrawMeshes(const FrameScene& frame, const std::vector<MeshDraw>& draws,
                               const float* viewProj, bool cullHiddenFaces) {
    if (draws.empty() || !Ready(_lit, "lit", Shaders::LitVertex, Shaders::LitFragment)) {
        return;
    }
    _lit.Use();
    glUniformMatrix4fv(_lit.Uniform("uViewProj"), 1, GL_FALSE, viewProj);
    SetVec3(_lit.Uniform("uLightDir"), frame.light.towardsLight.Normalized());
    SetRgb(_lit.Uniform("uLightColor"), frame.light.color, frame.light.intensity);
    SetRgb(_lit.Uniform("uSkyAmbient"), frame.light.skyAmbient);
    SetRgb(_lit.Uniform("uGroundAmbient"), frame.light.groundAmbient);
    SetVec3(_lit.Uniform("uCameraPos"), frame.view.position);
    SetRgb(_lit.Uniform("uFogColor"), frame.sky.horizon);
    glUniform2f(_lit.Uniform("uFogRange"), frame.sky.fogStart, frame.sky.fogEnd);
    const bool shadowMap = HasShadowMap();
    // The shadow map has unit 1 to itself; unit 0 is made active again for the font and frame
    // textures.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap ? _shadowDepth : 0);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(_lit.Uniform("uShadowMap"), 1);
    // Strength 0 turns the lookup's effect off when there is no depth map.
    glUniform1f(_lit.Uniform("uShadowStrength"),
                shadowMap ? std::clamp(frame.light.shadowStrength, 0.0f, 1.0f) : 0.0f);
    glUniformMatrix4fv(_lit.Uniform("uLightViewProj"), 1, GL_FALSE, _lightViewProj.data());
    const float texel = _shadowSize > 0 ? 1.0f / static_cast<float>(_shadowSize) : 0.0f;
    glUniform2f(_lit.Uniform("uShadowTexel"), texel, texel);
    // One and a half shadow texels in world units, so that the offset grows as the map gets
    // coarser: 0.03125 per texel gives about 0.047.
    glUniform1f(_lit.Uniform("uShadowNormalOffset"), _shadowTexelWorld * 1.5f);
    const GLint model = _lit.Uniform("uModel");
    const GLint normalMatrix = _lit.Uniform("uNormalMatrix");
    const GLint color = _lit.Uniform("uColor");
    const GLint gloss = _lit.Uniform("uGloss");
    const GLint emission = _lit.Uniform("uEmission");
    const float reach =
        NearPlaneReach(frame.view, static_cast<float>(_width) / static_cast<float>(_height));
    // Both start values must match the GL state on entry: culling off, as Draw sets it, and
    // counter-clockwise fronts, as the end of this method restores them.
    bool culling = false;
    GLenum frontFace = GL_CCW;
    for (const MeshDraw& d : draws) {
        const GpuMesh& mesh = _meshes[static_cast<std::size_t>(d.kind)];
        glUniformMatrix4fv(model, 1, GL_FALSE, d.model.data());
        // Keeps rotation and scale and drops the translation, which must not affect normals.
        const glm::mat3 linear(glm::make_mat4(d.model.data()));
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling:
        // stretching x by 2 multiplies a normal's x by 0.5.
        const glm::mat3 normal = glm::transpose(glm::inverse(linear));
        // The faces of a closed mesh turned away from the camera lie behind
        // its other faces and are left out, about half of what it would
        // fill; unless the camera may be inside it or the near plane may cut
        // into it, which cannot be while the camera keeps the near plane's
        // reach from its box. A mirroring transform turns the winding round;
        // a flattened one (no volume) keeps both sides.
        const float volume = glm::determinant(linear);
        // A uniform scale of 0.00005 has a determinant of 1.25e-13 and so counts as flat; drawing
        // both its sides costs little.
        const bool cull = cullHiddenFaces && IsClosed(d.kind) && std::fabs(volume) > 1e-12f &&
                          !NearBox(frame.view.position, d.boundsMin, d.boundsMax, reach);
        if (cull != culling) {
            culling = cull;
            culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        }
        // A scale of (-1, 1, 1) has determinant -1 and turns counter-clockwise triangles clockwise
        // on the screen; without the switch the near faces would be culled instead of the far
        // ones.
        const GLenum face = volume > 0.0f ? GL_CCW : GL_CW;
        if (cull && face != frontFace) {
            frontFace = face;
            glFrontFace(face);
        }
        glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4f(color, d.color.r, d.color.g, d.color.b, d.color.a);
        glUniform1f(gloss, std::clamp(d.glossiness, 0.0f, 1.0f));
        SetRgb(emission, d.emission);
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    }
    // World quads and full-screen triangles follow and must not lose faces to a state left by the
    // last mesh.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

// Serves blob shadows and particles alike: both use the quad vertex shader and differ in the
// fragment shader. Blending, depth and polygon offset are the caller's to set.
void FrameRenderer::DrawWorldQuads(const WorldQuadBatch& batch, ShaderProgram& program,
                                   const char* name, const char* fragment, const FrameScene& frame,
                                   const float* viewProj) {
    if (batch.Empty() || !Ready(program, name, Shaders::QuadVertex, fragment)) {
        return;
    }
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, viewProj);
    SetVec3(program.Uniform("uCameraPos"), frame.view.position);
    SetRgb(program.Uniform("uFogColor"), frame.sky.horizon);
    glUniform2f(program.Uniform("uFogRange"), frame.sky.fogStart, frame.sky.fogEnd);
    glBindVertexArray(_quads.vao);
    glBindBuffer(GL_ARRAY_BUFFER, _quads.vbo);
    // New storage for each batch lets the driver keep the old one until earlier draws have
    // finished with it. Shadows and particles share these buffers, so a batch must be drawn before
    // the next is uploaded.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batch.Vertices().size() * sizeof(WorldQuadVertex)),
                 batch.Vertices().data(), GL_STREAM_DRAW);
    // Goes to the index buffer recorded in the vertex array, which therefore has to be bound by
    // now.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batch.Indices().size() * sizeof(std::uint32_t)),
                 batch.Indices().data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.Indices().size()), GL_UNSIGNED_INT,
                   nullptr);
}

void FrameRenderer::DrawUi(const FrameScene& frame) {
    if (frame.ui.Empty()) {
        return;
    }
    // Used without Ready, because Init fails unless this program is built.
    _uiProgram.Use();
    // UI positions are in pixels of the off-screen frame, not of the window that Show may stretch
    // it to.
    glUniform2f(_uiProgram.Uniform("uScreenSize"), static_cast<float>(_width),
                static_cast<float>(_height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    glUniform1i(_uiProgram.Uniform("uFont"), 0);
    glBindVertexArray(_ui.vao);
    glBindBuffer(GL_ARRAY_BUFFER, _ui.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(frame.ui.Vertices().size() * sizeof(UiVertex)),
                 frame.ui.Vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(frame.ui.Indices().size() * sizeof(std::uint32_t)),
                 frame.ui.Indices().data(), GL_STREAM_DRAW);
    // One call draws the whole UI. GL blends triangles in index order, so what was added later
    // covers what came before.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(frame.ui.Indices().size()), GL_UNSIGNED_INT,
                   nullptr);
}

// Gives an empty image before the first Draw and after a change of size. Otherwise it waits for
// the GPU to finish the frame, which makes it slow to call while frames are being shown.
Image FrameRenderer::Read() const {
    Image image;
    if (!_hasFrame) {
        return image;
    }
    image.width = _width;
    image.height = _height;
    // Four bytes per pixel. The cast comes first, so that the product is computed in size_t and
    // not in int.
    image.pixels.resize(static_cast<std::size_t>(_width) * _height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom; images start at the top. Swapped in
    // place: a second frame-sized buffer costs more than the swaps.
    const std::size_t row = static_cast<std::size_t>(_width) * 4;
    // Works inwards from both ends: with five rows it swaps 0 with 4 and 1 with 3, and row 2
    // stays. A single row needs no swap.
    for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(row * top),
                         image.pixels.begin() + static_cast<std::ptrdiff_t>(row * (top + 1)),
                         image.pixels.begin() + static_cast<std::ptrdiff_t>(row * bottom));
    }
    return image;
}

}  // namespace Engine::Render

#pragma once
// Shader bodies, without their version line (ShaderProgram adds it), written
// in the common subset of GLSL 330 core and GLSL ES 300.

namespace Engine::Render::Shaders {

// Lit meshes: a directional light with wrap-around diffuse, shadowed through
// the light's depth map (percentage-closer filtered), a sky and ground
// ambient, a soft highlight, a faint rim light and distance fog.
extern const char* const LitVertex;
extern const char* const LitFragment;
// The light's depth map: the shadow casters seen from the light.
extern const char* const DepthVertex;
extern const char* const DepthFragment;
// The sky gradient behind everything, from the view ray of each pixel.
extern const char* const SkyVertex;
extern const char* const SkyFragment;
// Soft round shadows and camera-facing particles: world-space quads with a
// colour and a shape parameter.
extern const char* const QuadVertex;
extern const char* const ShadowFragment;
extern const char* const ParticleFragment;
// The UI: rounded rectangles and distance-field text in screen pixels.
extern const char* const UiVertex;
extern const char* const UiFragment;
// The multisampled frame resolved into the plain one: each pixel the mean of
// its SAMPLES samples (a #define put before the body), drawn over the screen
// with SkyVertex's triangle. GLSL 330 only (ES 3.0 has no multisampled
// textures).
extern const char* const ResolveFragment;
// The resolved frame drawn over a window's framebuffer, scaled to it with
// linear filtering (SkyVertex's triangle).
extern const char* const ShowFragment;

}  // namespace Engine::Render::Shaders

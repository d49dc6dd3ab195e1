/*
 * Holds the GLSL text of the render passes as constant strings. The depth pair fills the light's
 * map, which the lit pair then compares against to shadow the meshes. QuadVertex feeds both the
 * shadow and the particle fragment shader, and SkyVertex's triangle also carries the two
 * full-screen copies at the end. Attribute locations and uniform names are the contract with the
 * code that draws: changing one here means changing it there.
 */
#include "engine/render/shaders.hpp"

namespace Engine::Render::Shaders {

// The shadow coordinate is not divided by w, so uLightViewProj has to be a parallel projection.
// Scaling by 0.5 and adding 0.5 takes clip space's -1..1 to the 0..1 of texture coordinates and
// stored depth. The normal is normalised before the offset, which makes uShadowNormalOffset a
// world-space distance whatever the model's scale.
const char* const LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uShadowNormalOffset;
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vShadowCoord;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    // Looked up a little off the surface, along its normal, so that a
    // surface does not shadow itself.
    vec3 offset = normalize(vNormal) * uShadowNormalOffset;
    vShadowCoord = (uLightViewProj * vec4(world.xyz + offset, 1.0)).xyz * 0.5 + 0.5;
    gl_Position = uViewProj * world;
}
)";

// The four shadow weights add up to ((2 - f) + (1 + f)) squared, which is 9, hence the division.
// With f = 0 the low lookup sits half a texel back with weight 2 and the high one a full texel on
// with weight 1. Normals facing away from the camera are flipped, so both sides of a surface are
// lit. The wrap term reaches zero at a cosine of -0.3 instead of 0, and expects uLightDir to be a
// unit vector towards the light. The 0.001 floor keeps an empty fog range from dividing by zero.
const char* const LitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vShadowCoord;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
out vec4 fragColor;

// The share of the light that reaches this point: the light's depth map
// compared around it with a 3 x 3 tent of filtered lookups (each itself a
// 2 x 2 comparison), for soft edges; fading to fully lit towards the edge of
// the mapped area.
//
// Nine filtered lookups one texel apart weigh the 4 x 4 texels around the
// point by (1 - f, 1, 1, f) along each axis, f being where the point falls
// between texels. Each pair of neighbouring texels is read by one filtered
// lookup, placed between them so that its blend gives the pair's weights,
// and scaled by their sum: the same weights from four lookups.
float LightReaching() {
    vec3 c = vShadowCoord;
    if (uShadowStrength <= 0.0 || c.z >= 1.0) return 1.0;
    float edge = max(abs(c.x - 0.5), abs(c.y - 0.5)) * 2.0;
    if (edge >= 1.0) return 1.0;
    vec2 f = fract(c.xy / uShadowTexel - 0.5);
    vec2 lowWeight = 2.0 - f;   // the texels below: 1 - f and 1
    vec2 highWeight = 1.0 + f;  // the texels above: 1 and f
    vec2 low = (1.0 / lowWeight - 1.0 - f) * uShadowTexel;
    vec2 high = (f / highWeight + 1.0 - f) * uShadowTexel;
    float sum = lowWeight.x * lowWeight.y * texture(uShadowMap, vec3(c.xy + low, c.z)) +
                highWeight.x * lowWeight.y * texture(uShadowMap, vec3(c.x + high.x, c.y + low.y, c.z)) +
                lowWeight.x * highWeight.y * texture(uShadowMap, vec3(c.x + low.x, c.y + high.y, c.z)) +
                highWeight.x * highWeight.y * texture(uShadowMap, vec3(c.xy + high, c.z));
    return mix(sum / 9.0, 1.0, smoothstep(0.8, 1.0, edge));
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 toCamera = uCameraPos - vWorldPos;
    float dist = length(toCamera);
    vec3 v = toCamera / dist;
    if (dot(n, v) < 0.0) n = -n;
    float lit = LightReaching();
    float wrap = max((dot(n, uLightDir) + 0.3) / 1.3, 0.0) * lit;
    // In shadow the sky's light is partly blocked too.
    float occlusion = 1.0 - 0.5 * uShadowStrength * (1.0 - lit);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) * occlusion;
    vec3 h = normalize(uLightDir + v);
    float shininess = mix(8.0, 80.0, uGloss);
    float specular = pow(max(dot(n, h), 0.0), shininess) * uGloss * 0.6 * lit;
    float away = 1.0 - max(dot(n, v), 0.0);
    float rim = away * away * away * 0.12;
    vec3 base = uColor.rgb;
    vec3 color = base * (ambient + uLightColor * wrap) + uLightColor * specular
               + uSkyAmbient * rim + uEmission;
    float fog = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, fog * fog * (3.0 - 2.0 * fog));
    fragColor = vec4(color, uColor.a);
}
)";

// Must use the same uModel and uLightViewProj as the lit pass, or the depths compared there would
// not match.
const char* const DepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0);
}
)";

// Empty because the depth is written without it; the pass has no colour output.
const char* const DepthFragment = R"(
void main() {
}
)";

// Needs no vertex buffer: vertex numbers 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), one
// triangle that covers the whole screen without a diagonal seam.
const char* const SkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The pixel is taken back to the far plane, where the division by w gives a world position, and
// the camera is subtracted to get the ray. Rays below the horizon clamp to 0 and show the plain
// horizon colour. The power of 24 keeps the glow close around the light's direction.
const char* const SkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 color = mix(uSkyHorizon, uSkyTop, pow(up, 0.55));
    float sun = pow(max(dot(dir, uLightDir), 0.0), 24.0);
    color += uLightColor * sun * 0.25;
    fragColor = vec4(color, 1.0);
}
)";

// Positions arrive already in world space, so there is no model matrix. Fog is worked out per
// vertex and interpolated, linear where the lit meshes ease it.
const char* const QuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec2 vCorner;
out vec4 vColor;
out float vFog;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    float dist = length(aPosition - uCameraPos);
    vFog = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Opacity falls with the square of the fade: at radius 0.625 the fade is 0.5 and the opacity 0.25.
// Beyond radius 1 it is zero, which hides the quad's corners. Fog thins the shadow instead of
// tinting it.
const char* const ShadowFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vFog;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = 1.0 - smoothstep(0.25, 1.0, r);
    fragColor = vec4(vColor.rgb, vColor.a * a * a * (1.0 - vFog));
}
)";

// Round corners have x in -1..1 and shifted ones in 2..4, so the test at 1.5 holds for every
// interpolated value. fwidth keeps the square's soft edge about 1.5 pixels wide at any distance.
const char* const ParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    // Corners shifted 3 along x mark square particles (confetti), which get a
    // thin soft edge; the others are round soft dots.
    float a;
    if (vCorner.x > 1.5) {
        vec2 q = abs(vec2(vCorner.x - 3.0, vCorner.y));
        vec2 w = fwidth(q) * 1.5;
        a = (1.0 - smoothstep(1.0 - w.x, 1.0, q.x)) * (1.0 - smoothstep(1.0 - w.y, 1.0, q.y));
    } else {
        a = 1.0 - smoothstep(0.6, 1.0, length(vCorner));
    }
    fragColor = vec4(mix(vColor.rgb, uFogColor, vFog * 0.8), vColor.a * a);
}
)";

// Flips y, since UI pixels count downwards and clip space upwards: pixel (0, 0) becomes (-1, 1).
const char* const UiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vec2 ndc = vec2(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// vShape.x < 0.5: a rectangle of half size vShape.zw with corner radius
// vShape.y, vUv holding the position from its centre in pixels.
// vShape.x >= 0.5: distance-field text; vShape.y the edge softness and vShape.z
// how far below the edge the glyph body reaches (outline or shadow spread).
const char* const UiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
    float alpha;
    if (vShape.x < 0.5) {
        vec2 q = abs(vUv) - vShape.zw + vec2(vShape.y);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.y;
        alpha = clamp(0.5 - d, 0.0, 1.0);
    } else {
        float dist = texture(uFont, vUv).r;
        float edge = 0.5 - vShape.z;
        alpha = smoothstep(edge - vShape.y, edge + vShape.y, dist);
    }
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

// Reads the texel under each output pixel without scaling, so the target has to match the frame's
// size.
const char* const ResolveFragment = R"(
uniform sampler2DMS uFrame;
out vec4 fragColor;
void main() {
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < SAMPLES; ++i) {
        sum += texelFetch(uFrame, pixel, i);
    }
    fragColor = sum / float(SAMPLES);
}
)";

// Maps -1..1 to 0..1, so the frame stretches over the viewport whatever its size.
const char* const ShowFragment = R"(
in vec2 vNdc;
uniform sampler2D uFrame;
out vec4 fragColor;
void main() {
    fragColor = texture(uFrame, vNdc * 0.5 + 0.5);
}
)";

}  // namespace Engine::Render::Shaders

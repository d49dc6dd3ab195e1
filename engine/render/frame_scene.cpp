/*
 * Turns the live components in the render registry into one FrameScene, so that drawing needs
 * nothing but that snapshot. GatherFrame empties the scene, takes the light and sky, then turns
 * each drawn mesh renderer into a MeshDraw with a matrix, a world box and a view depth.
 * AddBlobShadows works purely from those results, so the light and the opaque list must be
 * complete before it runs. Scene overlays are added last.
 */
#include "engine/render/frame_scene.hpp"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/directional_light.hpp"
#include "engine/render/glm_convert.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_environment.hpp"
#include "engine/render/render_registry.hpp"
#include "engine/render/scene_overlays.hpp"

namespace Engine::Render {
namespace {

// Scale applies first, then rotation, then translation. glm's quaternion constructor takes w
// before x, y and z.
glm::mat4 ModelMatrix(const Transform& t) {
    const Quat q = t.Rotation();
    return glm::translate(glm::mat4(1.0f), ToGlm(t.Position())) *
           glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z)) *
           glm::scale(glm::mat4(1.0f), ToGlm(t.LossyScale()));
}

glm::vec3 LocalHalfExtents(MeshKind kind) {
    switch (kind) {
        case MeshKind::Cylinder:
        case MeshKind::Capsule:
            return {0.5f, 1.0f, 0.5f};
        case MeshKind::Plane:
            return {5.0f, 0.0f, 5.0f};
        case MeshKind::Torus:
            return {0.5f, 0.15f, 0.5f};
        default:
            return {0.5f, 0.5f, 0.5f};
    }
}

bool IsDrawn(const Component& c) {
    return c.IsActiveAndEnabled();
}

}  // namespace

// Clearing the vectors keeps their capacity, so a scene reused each frame seldom allocates. The
// view, size, light and sky stay as they were; GatherFrame overwrites them.
void FrameScene::Clear() {
    opaque.clear();
    transparent.clear();
    shadows.Clear();
    particles.Clear();
    ui.Clear();
}

void GatherFrame(FrameScene& frame, const CameraView& view, int width, int height,
                 const FontAtlas* font, bool blobShadows) {
    frame.Clear();
    frame.view = view;
    frame.width = width;
    frame.height = height;
    RenderRegistry& registry = Registry();

    // The first drawn light in registry order wins; with none, the LightSetup defaults stand. The
    // sky below follows the same rule.
    frame.light = LightSetup{};
    for (DirectionalLight* light : registry.lights.Items()) {
        if (!IsDrawn(*light)) {
            continue;
        }
        frame.light.towardsLight = -(light->GetTransform().Forward().Normalized());
        frame.light.color = light->color;
        frame.light.intensity = light->intensity;
        frame.light.skyAmbient = light->skyAmbient;
        frame.light.groundAmbient = light->groundAmbient;
        frame.light.shadowStrength = light->shadowStrength;
        break;
    }
    frame.sky = SkySetup{};
    for (RenderEnvironment* env : registry.environments.Items()) {
        if (!IsDrawn(*env)) {
            continue;
        }
        frame.sky = {env->skyTop, env->skyHorizon, env->fogStart, env->fogEnd};
        break;
    }

    const Vec3 forward = view.rotation * Vec3::Forward();
    for (MeshRenderer* renderer : registry.meshes.Items()) {
        if (!IsDrawn(*renderer)) {
            continue;
        }
        const Transform& t = renderer->GetTransform();
        MeshDraw draw;
        draw.kind = renderer->mesh;
        const glm::mat4 model = ModelMatrix(t);
        std::copy_n(glm::value_ptr(model), 16, draw.model.begin());
        draw.color = renderer->EffectiveColor();
        draw.glossiness = renderer->EffectiveGlossiness();
        draw.emission = renderer->EffectiveEmission();
        // A plane never casts, whatever its renderer says, but an opaque one can still receive
        // blobs.
        draw.castShadows = renderer->castShadows && renderer->mesh != MeshKind::Plane;
        // World box: the local box's half extents through the absolute matrix.
        const glm::vec3 half = LocalHalfExtents(renderer->mesh);
        const glm::mat3 m(model);
        // Summing the absolute columns gives the tightest axis-aligned box around the rotated
        // local box. A unit box turned 45 degrees about Y gets 0.5 * 0.707 + 0.5 * 0.707 = 0.707
        // in x and z.
        glm::vec3 extent{0.0f};
        for (int axis = 0; axis < 3; ++axis) {
            extent += glm::abs(m[axis]) * half[axis];
        }
        const glm::vec3 center(model[3]);
        draw.boundsMin = {center.x - extent.x, center.y - extent.y, center.z - extent.z};
        draw.boundsMax = {center.x + extent.x, center.y + extent.y, center.z + extent.z};
        draw.viewDepth = Dot(Vec3{center.x, center.y, center.z} - view.position, forward);
        // See-through meshes go to their own list, so they neither cast nor receive blob shadows.
        if (draw.color.a < 0.999f) {
            frame.transparent.push_back(draw);
        } else {
            frame.opaque.push_back(draw);
        }
    }
    // Farthest first, so that nearer surfaces blend over those behind them. Equal depths have no
    // guaranteed order.
    std::sort(frame.transparent.begin(), frame.transparent.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth > b.viewDepth; });
    if (blobShadows) {
        AddBlobShadows(frame);
    }
    AddSceneOverlays(frame, font);
}

void AddBlobShadows(FrameScene& frame) {
    const float strength = std::clamp(frame.light.shadowStrength, 0.0f, 1.0f);
    if (strength <= 0.0f) {
        return;
    }
    const Vec3 l = frame.light.towardsLight;
    // The floor keeps the slide below finite for a light near or under the horizon: at most 3 *
    // 0.5 / 0.35, about 4.3 units.
    const float ly = std::max(l.y, 0.35f);
    for (const MeshDraw& caster : frame.opaque) {
        if (!caster.castShadows) {
            continue;
        }
        const float cx = (caster.boundsMin.x + caster.boundsMax.x) * 0.5f;
        const float cz = (caster.boundsMin.z + caster.boundsMax.z) * 0.5f;
        const float bottom = caster.boundsMin.y;
        // The parts of one toy (a head on a body, eyes in the head) share the
        // blob of the largest: a caster whose centre lies over a larger one
        // beside it in height casts none of its own.
        const auto footprint = [](const MeshDraw& d) {
            return (d.boundsMax.x - d.boundsMin.x) * (d.boundsMax.z - d.boundsMin.z);
        };
        // Only a strictly larger footprint counts, so two equal casters both keep their blobs.
        // With a body top at 1.0, a head starting at 0.9 is a part of it, while a ball starting at
        // 1.0 rests on it and casts its own.
        const bool part =
            std::any_of(frame.opaque.begin(), frame.opaque.end(), [&](const MeshDraw& other) {
                return &other != &caster && other.castShadows &&
                       footprint(other) > footprint(caster) && cx >= other.boundsMin.x &&
                       cx <= other.boundsMax.x && cz >= other.boundsMin.z &&
                       cz <= other.boundsMax.z && other.boundsMin.y < caster.boundsMax.y &&
                       other.boundsMax.y > bottom + 0.05f;
            });
        if (part) {
            continue;
        }
        bool found = false;
        float ground = 0.0f;
        for (const MeshDraw& receiver : frame.opaque) {
            // The 0.05 tolerance still accepts a floor that the caster sinks into slightly.
            if (&receiver == &caster || receiver.boundsMax.y > bottom + 0.05f) {
                continue;
            }
            if (cx < receiver.boundsMin.x || cx > receiver.boundsMax.x ||
                cz < receiver.boundsMin.z || cz > receiver.boundsMax.z) {
                continue;
            }
            if (!found || receiver.boundsMax.y > ground) {
                ground = receiver.boundsMax.y;
                found = true;
            }
        }
        // Nothing lies under the centre, so there is no surface to put a blob on.
        if (!found) {
            continue;
        }
        const float radius = 0.6f * std::max(caster.boundsMax.x - caster.boundsMin.x,
                                             caster.boundsMax.z - caster.boundsMin.z);
        const float height = std::max(bottom - ground, 0.0f);
        // Higher casters get fainter, wider blobs. A unit box has radius 0.6 and fades out over
        // 2.5 + 5 * 0.6 = 5.5 units, so at height 2.75 the fade is 0.5 and r is 0.93.
        const float fade = std::clamp(1.0f - height / (2.5f + 5.0f * radius), 0.0f, 1.0f);
        if (fade <= 0.0f || radius <= 0.0f) {
            continue;
        }
        const float r = radius * (1.0f + 0.2f * height);
        // Slide the blob away from the light, as the shadow of a lifted object does.
        const float slide = std::min(height, 3.0f) * 0.5f / ly;
        // The small lift above the ground keeps the blob from fighting with the surface in the
        // depth test.
        const Vec3 center{cx - l.x * slide, ground + 0.012f, cz - l.z * slide};
        frame.shadows.Add(center, {r, 0, 0}, {0, 0, r}, {0.10f, 0.12f, 0.28f, strength * fade});
    }
}

}  // namespace Engine::Render

#pragma once
// Everything one frame draws, gathered from the scenes on the CPU: the view,
// the light and sky, the meshes with their matrices, the ground shadows, the
// particles and the UI. The GL side (FrameRenderer) only draws it.

#include <array>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/render/camera_view.hpp"
#include "engine/render/mesh_kind.hpp"
#include "engine/render/ui_batch.hpp"
#include "engine/render/world_quad_batch.hpp"

namespace Engine::Render {

class FontAtlas;

struct MeshDraw {
    MeshKind kind = MeshKind::Box;
    std::array<float, 16> model{};  // column-major
    Color4 color = Color4::White();
    float glossiness = 0.0f;
    Color4 emission{0, 0, 0, 1};
    float viewDepth = 0.0f;  // distance along the view, for sorting
    bool castShadows = false;
    Vec3 boundsMin{};  // world-space box around the mesh
    Vec3 boundsMax{};
};

struct LightSetup {
    Vec3 towardsLight = Vec3{0.35f, 0.85f, -0.4f}.Normalized();
    Color4 color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 0.7f;
    Color4 skyAmbient{0.50f, 0.56f, 0.68f, 1.0f};
    Color4 groundAmbient{0.36f, 0.33f, 0.36f, 1.0f};
    float shadowStrength = 0.5f;
};

struct SkySetup {
    Color4 top{0.33f, 0.62f, 0.95f, 1.0f};
    Color4 horizon{0.80f, 0.91f, 1.0f, 1.0f};
    float fogStart = 18.0f;
    float fogEnd = 70.0f;
};

struct FrameScene {
    CameraView view;
    int width = 0;
    int height = 0;
    LightSetup light;
    SkySetup sky;
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> transparent;  // back to front
    WorldQuadBatch shadows;             // blob shadows
    WorldQuadBatch particles;
    UiBatch ui;

    void Clear();
};

// Fills `frame` from the current runtime's enabled components (the UI text
// uses `font` when it is loaded), with blob shadows unless the renderer
// shadows from the light's depth map.
void GatherFrame(FrameScene& frame, const CameraView& view, int width, int height,
                 const FontAtlas* font, bool blobShadows = true);

// The blob shadows of `frame.opaque` meshes onto the highest surface below
// each of them (called by GatherFrame, public for tests).
void AddBlobShadows(FrameScene& frame);

}  // namespace Engine::Render

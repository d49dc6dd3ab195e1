#include "engine/render/mesh_data.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

// ParseMeshKind searches through these names, so each must be unique, and renaming one changes
// which text is accepted. A value outside the enum gives "Box", in line with BuildMesh's fallback.
std::string_view MeshKindName(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return "Box";
        case MeshKind::Sphere:
            return "Sphere";
        case MeshKind::Cylinder:
            return "Cylinder";
        case MeshKind::Capsule:
            return "Capsule";
        case MeshKind::Plane:
            return "Plane";
        case MeshKind::RoundedBox:
            return "RoundedBox";
        case MeshKind::Cone:
            return "Cone";
        case MeshKind::Torus:
            return "Torus";
    }
    return "Box";
}

bool ParseMeshKind(std::string_view name, MeshKind& out) {
    // Relies on the enum values running from 0 to MeshKindCount - 1 without gaps. The match is
    // case-sensitive, and `out` is left untouched when nothing fits.
    for (int k = 0; k < MeshKindCount; ++k) {
        const auto kind = static_cast<MeshKind>(k);
        if (MeshKindName(kind) == name) {
            out = kind;
            return true;
        }
    }
    return false;
}

}  // namespace Engine

namespace Engine::Render {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Adds the quad a-b-c-d as two triangles with one flat normal.
void AddQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (Vec3 p : {a, b, c, d}) {
        m.vertices.push_back({p, n});
    }
    // With 4 vertices already present the new triangles are 4, 5, 6 and 4, 6, 7. No vertex is
    // shared with another quad, which keeps the edges between faces hard.
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The faces of a cube: each one's normal and two in-plane axes, u x v
// pointing inwards, so that the quads come out wound like every shape's
// triangles (MeshData::indices).
struct CubeFace {
    Vec3 n, u, v;
};
const CubeFace CubeFaces[] = {
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    for (const CubeFace& f : CubeFaces) {
        // The centre of the face; adding and subtracting the half axes gives its corners. Six
        // faces make 24 vertices and 12 triangles.
        const Vec3 c = f.n * h;
        const Vec3 u = f.u * h;
        const Vec3 v = f.v * h;
        AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, f.n);
    }
    return m;
}

MeshData Plane() {
    MeshData m;
    const float h = 5.0f;
    AddQuad(m, {-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, 1, 0});
    return m;
}

// A surface of revolution around Y from a profile of (radius, height, normal
// radial part, normal y part) rings.
struct Ring {
    // The normal parts needn't have unit length, since AddLathe normalises them, but they must not
    // both be zero.
    float radius, y, nr, ny;
};

void AddLathe(MeshData& m, const std::vector<Ring>& rings, int segments) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Ring& ring : rings) {
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::cos(a);
            const float sz = std::sin(a);
            m.vertices.push_back({{ring.radius * cx, ring.y, ring.radius * sz},
                                  Vec3{ring.nr * cx, ring.ny, ring.nr * sz}.Normalized()});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = base + r * stride + s;
            const std::uint32_t b = a + stride;
            m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
}

// Rings of a hemisphere cap of `radius` centred at height `centerY`, from the
// equator to the pole (up = +1) or the other way round.
void AddCapRings(std::vector<Ring>& rings, float radius, float centerY, int steps, bool top) {
    for (int i = 0; i <= steps; ++i) {
        // A lower cap counts down from the pole and an upper one up from the equator, so in both
        // the heights rise. A lower cap followed by an upper one therefore forms one continuous
        // profile.
        const float t = static_cast<float>(top ? i : steps - i) / static_cast<float>(steps);
        const float phi = t * Pi * 0.5f;  // 0 at the equator
        const float s = top ? 1.0f : -1.0f;
        rings.push_back({radius * std::cos(phi), centerY + s * radius * std::sin(phi),
                         std::cos(phi), s * std::sin(phi)});
    }
}

MeshData Sphere() {
    MeshData m;
    std::vector<Ring> rings;
    AddCapRings(rings, 0.5f, 0.0f, 12, false);
    // Both caps contain the equator ring, so one copy is dropped, leaving 13 - 1 + 13 = 25 rings.
    rings.pop_back();
    AddCapRings(rings, 0.5f, 0.0f, 12, true);
    AddLathe(m, rings, 32);
    return m;
}

void AddDisc(MeshData& m, float y, float radius, int segments, bool up) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const Vec3 n{0, up ? 1.0f : -1.0f, 0};
    m.vertices.push_back({{0, y, 0}, n});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n});
    }
    // A disc facing down takes its corners the other way round.
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        if (up) {
            m.indices.insert(m.indices.end(), {base, base + 1 + s, base + 2 + s});
        } else {
            m.indices.insert(m.indices.end(), {base, base + 2 + s, base + 1 + s});
        }
    }
}

MeshData Cylinder() {
    MeshData m;
    // Two rings are enough, as the side is straight and its normals point outwards with no
    // vertical part.
    AddLathe(m, {{0.5f, -1.0f, 1, 0}, {0.5f, 1.0f, 1, 0}}, 32);
    AddDisc(m, 1.0f, 0.5f, 32, true);
    AddDisc(m, -1.0f, 0.5f, 32, false);
    return m;
}

MeshData Capsule() {
    MeshData m;
    std::vector<Ring> rings;
    AddCapRings(rings, 0.5f, -0.5f, 8, false);
    // Here both equators are kept: they lie at -0.5 and 0.5, and the band AddLathe puts between
    // them is the straight side. The poles reach -1 and 1.
    AddCapRings(rings, 0.5f, 0.5f, 8, true);
    AddLathe(m, rings, 32);
    return m;
}

// A unit box whose edges are quarter circles of `radius`: each face is a grid
// whose points are pushed out from the inner box (the box shrunk by the
// radius) by the radius. The grid lines near the edges follow even angles,
// and the points on a shared edge land on the same place from both faces.
MeshData RoundedBox() {
    constexpr float Radius = 0.15f;
    constexpr int EdgeSteps = 4;
    const float inner = 0.5f - Radius;
    std::vector<float> ticks;
    for (int i = EdgeSteps; i >= 0; --i) {
        const float phi = 0.25f * Pi * static_cast<float>(i) / EdgeSteps;
        // The tangent spaces the lines so that the normals turn by equal angles. With inner = 0.35
        // the outermost tick is -0.35 - 0.15 * tan(45) = -0.5 and the last in this loop is -0.35.
        // Each face covers 45 degrees of an edge and its neighbour the other 45.
        ticks.push_back(-inner - Radius * std::tan(phi));
    }
    for (int i = 0; i <= EdgeSteps; ++i) {
        const float phi = 0.25f * Pi * static_cast<float>(i) / EdgeSteps;
        ticks.push_back(inner + Radius * std::tan(phi));
    }
    // Ten ticks: five on each side, with one wide flat cell between -0.35 and 0.35.
    const auto count = static_cast<std::uint32_t>(ticks.size());
    MeshData m;
    for (const CubeFace& f : CubeFaces) {
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (float tv : ticks) {
            for (float tu : ticks) {
                const Vec3 p = f.n * 0.5f + f.u * tu + f.v * tv;
                // The nearest point of the inner box. Along the face normal p lies at 0.5 and the
                // core at 0.35, so their difference is at least 0.15 long and can be normalised.
                // On the flat middle it points straight along the face normal.
                const Vec3 core{std::clamp(p.x, -inner, inner), std::clamp(p.y, -inner, inner),
                                std::clamp(p.z, -inner, inner)};
                const Vec3 n = (p - core).Normalized();
                m.vertices.push_back({core + n * Radius, n});
            }
        }
        for (std::uint32_t j = 0; j + 1 < count; ++j) {
            for (std::uint32_t i = 0; i + 1 < count; ++i) {
                const std::uint32_t a = base + j * count + i;
                m.indices.insert(m.indices.end(),
                                 {a, a + 1, a + count + 1, a, a + count + 1, a + count});
            }
        }
    }
    return m;
}

MeshData Cone() {
    MeshData m;
    // The side's normal leans up by the slope: height 1 over radius 0.5.
    const float nr = 1.0f, ny = 0.5f;
    // The normal (1, 0.5) is at right angles to the slope (-0.5, 1). The middle ring lies on the
    // straight side and leaves the outline as it is. The tip is a full ring of radius zero, so
    // each segment has its own normal there.
    AddLathe(m, {{0.5f, -0.5f, nr, ny}, {0.25f, 0.0f, nr, ny}, {0.0f, 0.5f, nr, ny}}, 32);
    AddDisc(m, -0.5f, 0.5f, 32, false);
    return m;
}

MeshData Torus() {
    constexpr float RingRadius = 0.35f, Tube = 0.15f;
    constexpr int TubeSteps = 20;
    std::vector<Ring> rings;
    // The profile starts on the inside of the tube and goes once around it: radius 0.2 at i = 0,
    // the lowest point at i = 5, the outer 0.5 at i = 10. The last ring repeats the first to close
    // the tube.
    for (int i = 0; i <= TubeSteps; ++i) {
        const float a = 2.0f * Pi * static_cast<float>(i) / TubeSteps;
        rings.push_back(
            {RingRadius - Tube * std::cos(a), -Tube * std::sin(a), -std::cos(a), -std::sin(a)});
    }
    MeshData m;
    AddLathe(m, rings, 40);
    return m;
}

}  // namespace

Vec3 MeshData::BoundsMin() const {
    // Without vertices the huge start value is returned, and with BoundsMax the box is inside out,
    // its minimum above its maximum.
    Vec3 r{1e30f, 1e30f, 1e30f};
    for (const auto& v : vertices) {
        r = {std::min(r.x, v.position.x), std::min(r.y, v.position.y), std::min(r.z, v.position.z)};
    }
    return r;
}

Vec3 MeshData::BoundsMax() const {
    Vec3 r{-1e30f, -1e30f, -1e30f};
    for (const auto& v : vertices) {
        r = {std::max(r.x, v.position.x), std::max(r.y, v.position.y), std::max(r.z, v.position.z)};
    }
    return r;
}

// Builds the shape afresh on each call and keeps nothing, so a caller that needs it often should
// hold on to the result.
MeshData BuildMesh(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return Box();
        case MeshKind::Sphere:
            return Sphere();
        case MeshKind::Cylinder:
            return Cylinder();
        case MeshKind::Capsule:
            return Capsule();
        case MeshKind::Plane:
            return Plane();
        case MeshKind::RoundedBox:
            return RoundedBox();
        case MeshKind::Cone:
            return Cone();
        case MeshKind::Torus:
            return Torus();
    }
    return Box();
}

}  // namespace Engine::Render

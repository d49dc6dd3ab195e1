#pragma once
// The primitive shapes the renderer draws. Sizes follow the usual scene
// editor primitives: a unit box, a sphere of diameter 1, a cylinder and a
// capsule of diameter 1 and height 2, a 10 x 10 plane facing +Y; all centred
// on the object's origin. For toys and props: a unit box with rounded edges
// (radius 0.15), a cone of base diameter 1 and height 1 (its tip at +Y), and
// a torus lying flat, 1 across, its tube 0.3 thick.

#include <string_view>

namespace Engine {

enum class MeshKind : int {
    Box = 0,
    Sphere = 1,
    Cylinder = 2,
    Capsule = 3,
    Plane = 4,
    RoundedBox = 5,
    Cone = 6,
    Torus = 7,
};
inline constexpr int MeshKindCount = 8;

std::string_view MeshKindName(MeshKind kind);
// False when the name is not one of MeshKindName's.
bool ParseMeshKind(std::string_view name, MeshKind& out);

}  // namespace Engine

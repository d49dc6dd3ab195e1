#pragma once
// The primitive shapes the renderer draws. Sizes follow the usual scene
// editor primitives: a unit box, a sphere of diameter 1, a cylinder and a
// capsule of diameter 1 and height 2, a 10 x 10 plane facing +Y; all centred
// on the object's origin.

#include <string_view>

namespace Engine {

enum class MeshKind : int { Box = 0, Sphere = 1, Cylinder = 2, Capsule = 3, Plane = 4 };

std::string_view MeshKindName(MeshKind kind);
// False when the name is not one of MeshKindName's.
bool ParseMeshKind(std::string_view name, MeshKind& out);

}  // namespace Engine

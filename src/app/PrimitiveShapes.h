#pragma once

#include "platform/media/Mesh.h"

namespace lr {

// Vertex data for the mesh primitives, with normals, wound clockwise seen from outside (left-handed, as the
// generated meshes are). Box, sphere, cylinder, plane and quad are made at unit size and scaled by the mesh's
// size when drawn; a capsule's round ends would stretch, so it is made at its own size.
class PrimitiveShapes {
public:
    // The shape of `kind` (not None or Generated) spanning `size`; see Mesh for each shape's extent.
    static MeshGeometry Make(PrimitiveKind kind, glm::vec3 size = glm::vec3(1.0f));
    // Whether the shape of `kind` is made at unit size and scaled when drawn.
    static bool ScalesToSize(PrimitiveKind kind) { return kind != PrimitiveKind::Capsule; }
};

} // namespace lr

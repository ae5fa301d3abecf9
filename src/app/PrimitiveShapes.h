#pragma once

#include "platform/media/Mesh.h"

namespace lr {

// Vertex data for the mesh primitives, with normals, wound clockwise seen from outside (left-handed, as the
// generated meshes are). Box, sphere, cylinder, plane and quad are made at unit size and scaled by the mesh's
// size when drawn; a capsule's round ends would stretch, so it is made at its own size.
class PrimitiveShapes {
public:
    // How finely round shapes are made: in full near the eye, with a third of the faces far from it.
    enum class Detail { Full, Coarse };

    // The shape of `kind` (not None or Generated) spanning `size`; see Mesh for each shape's extent.
    static MeshGeometry Make(PrimitiveKind kind, glm::vec3 size = glm::vec3(1.0f), Detail detail = Detail::Full);
    // Whether the shape of `kind` has a coarse detail of its own (the round ones drawn at unit size).
    static bool HasCoarseDetail(PrimitiveKind kind) {
        return kind == PrimitiveKind::Sphere || kind == PrimitiveKind::Cylinder;
    }
    // Whether the shape of `kind` is made at unit size and scaled when drawn.
    static bool ScalesToSize(PrimitiveKind kind) { return kind != PrimitiveKind::Capsule; }
};

} // namespace lr

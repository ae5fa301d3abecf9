/*
 * Gives a mesh's box in world space and checks the mesh at creation. A mesh assigned later is not
 * reported, though drawable() tests it.
 */
#include "platform/media/MeshRenderer.h"

#include "platform/core/World.h"

namespace lr {

MeshBounds MeshRenderer::bounds() const {
    return mesh.localBounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::OnCreate() {
    std::string problem = mesh.Problem();
    if (!problem.empty())
        Report("its mesh cannot be drawn: " + problem);
}

} // namespace lr

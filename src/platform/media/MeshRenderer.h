#pragma once

#include "platform/media/Mesh.h"
#include "platform/media/Renderer.h"

namespace lr {

// Draws a mesh at its object's pose. A mesh that cannot be drawn (see Mesh::Problem) is reported once, naming the
// object, when the renderer is created, and is not drawn.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(Mesh mesh, glm::vec4 color = glm::vec4(1.0f)) : mesh(std::move(mesh)) { this->color = color; }

    Mesh mesh;

    MeshBounds bounds() const override;
    // False when the mesh has a problem; the renderer skips it.
    bool drawable() const { return mesh.Problem().empty(); }

protected:
    void OnCreate() override;
};

} // namespace lr

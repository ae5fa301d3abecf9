/*
 * Holds triangles behind a shared pointer and hands that same mesh out in its shape.
 */
#include "platform/physics/MeshCollider.h"

namespace lr {

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) {
    // A fresh mesh leaves the triangles copies share unchanged.
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = std::move(vertices);
    mesh->indices = std::move(indices);
    _mesh = std::move(mesh);
}

Collider::Shape MeshCollider::shape() const {
    Shape s;
    s.kind = Shape::Kind::Mesh;
    s.mesh = _mesh;
    return s;
}

} // namespace lr

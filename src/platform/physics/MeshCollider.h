#pragma once

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionMesh.h"

#include <memory>
#include <vector>

namespace lr {

// A static triangle mesh in the object's space (road pieces). It follows its object when the object is moved, but
// never takes part in a rigid body's motion: under a rigid body it stays a separate static collider (one log line).
// A mesh detects box, sphere and capsule colliders; two meshes never touch each other. Copies share the mesh.
// Triangles with a missing vertex or a non-finite one are left out (one log line).
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) {
        SetMesh(std::move(vertices), std::move(indices));
    }

    void SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);
    void SetMesh(std::shared_ptr<const CollisionMesh> mesh) { _mesh = std::move(mesh); }
    const std::shared_ptr<const CollisionMesh>& mesh() const { return _mesh; }

    Shape shape() const override;

private:
    std::shared_ptr<const CollisionMesh> _mesh;
};

} // namespace lr

#pragma once

// Builds the simulation's shapes from colliders' shapes. Inside the physics layer only.

#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

namespace lr {

struct ColliderRecord;
struct CollisionMesh;

// The simulation's copy of one collision mesh, shared by every collider that uses it.
struct MeshShapeData {
    std::weak_ptr<const CollisionMesh> source;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    int dropped = 0; // triangles left out
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape; // null when no triangle is left
};

// Box, sphere and capsule shapes in world units, and scaled views of shared triangle meshes. Bad sizes were
// replaced by the colliders already; a mesh's missing or non-finite triangles are left out here (one line in the
// log for the collider).
class ShapeBuilder {
public:
    // The shape of `shape` (already in world units) for the collider; `scale` is the object's, which a mesh takes
    // on its vertices. Null for a mesh collider without triangles (logged once for the collider).
    std::unique_ptr<btCollisionShape> Build(ColliderRecord& rec, const Collider::Shape& shape, glm::vec3 scale);

    static bool SameShape(const Collider::Shape& a, const Collider::Shape& b);

private:
    std::shared_ptr<MeshShapeData> MeshFor(const std::shared_ptr<const CollisionMesh>& source);

    std::unordered_map<const CollisionMesh*, std::shared_ptr<MeshShapeData>> _meshes;
};

} // namespace lr

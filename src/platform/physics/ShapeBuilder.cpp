/*
 * Turns a collider's shape description into a Bullet shape. Boxes, spheres and capsules are built
 * afresh on each call. Meshes go through MeshFor, which copies the vertices and usable triangles
 * once per source mesh, and each collider then gets its own scaled wrapper around that shared
 * data.
 */
#include "platform/physics/ShapeBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/PhysicsRecords.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <algorithm>
#include <string>

namespace lr {

namespace {
// Mesh scales are kept at least this far from zero.
constexpr float kMinimumScale = 1e-4f;
} // namespace

// Numbers compare exactly and meshes by pointer, so two meshes with equal contents still count as
// different shapes.
bool ShapeBuilder::SameShape(const Collider::Shape& a, const Collider::Shape& b) {
    return a.kind == b.kind && a.center == b.center && a.size == b.size && a.radius == b.radius &&
           a.height == b.height && a.direction == b.direction && a.mesh == b.mesh;
}

std::shared_ptr<MeshShapeData> ShapeBuilder::MeshFor(const std::shared_ptr<const CollisionMesh>& source) {
    auto it = _meshes.find(source.get());
    // The key is a bare address, which a new mesh can take over once the old one is freed.
    // Comparing the locked source tells the two apart.
    if (it != _meshes.end() && it->second->source.lock() == source)
        return it->second;
    // A miss also clears out entries whose source mesh is gone.
    std::erase_if(_meshes, [](const auto& entry) { return entry.second->source.expired(); });

    auto data = std::make_shared<MeshShapeData>();
    data->source = source;
    const auto& vertices = source->vertices;
    const auto& indices = source->indices;
    // Bad vertices are copied too, so the source's indices stay valid without renumbering.
    data->vertices.reserve(vertices.size() * 3);
    for (glm::vec3 v : vertices)
        data->vertices.insert(data->vertices.end(), {v.x, v.y, v.z});
    size_t triangles = indices.size() / 3;
    // Leftover indices count as one dropped triangle: 8 indices give 2 triangles and 1 dropped.
    data->dropped = static_cast<int>(indices.size() % 3 != 0);
    for (size_t t = 0; t < triangles; ++t) {
        bool ok = true;
        for (size_t k = 0; k < 3; ++k) {
            uint32_t index = indices[t * 3 + k];
            // The range test comes before the vertex read, so a bad index never reaches the array.
            ok = ok && index < vertices.size() && Finite(vertices[index]);
        }
        if (!ok) {
            ++data->dropped;
            continue;
        }
        for (size_t k = 0; k < 3; ++k)
            data->indices.push_back(static_cast<int>(indices[t * 3 + k]));
    }
    if (!data->indices.empty()) {
        // Bullet keeps pointers into both vectors instead of copying them, so neither may be
        // resized from here on.
        data->arrays = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(data->indices.size() / 3), data->indices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(vertices.size()), data->vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
        data->shape = std::make_unique<btBvhTriangleMeshShape>(data->arrays.get(), true, true);
    }
    _meshes[source.get()] = data;
    return data;
}

std::unique_ptr<btCollisionShape> ShapeBuilder::Build(ColliderRecord& rec, const Collider::Shape& s, glm::vec3 scale) {
    constexpr float half = Collider::kMinimumSize * 0.5f;
    rec.mesh.reset();
    switch (s.kind) {
    case Collider::Shape::Kind::Box:
        return std::make_unique<btBoxShape>(Bt(glm::max(s.size * 0.5f, glm::vec3(half))));
    case Collider::Shape::Kind::Sphere:
        return std::make_unique<btSphereShape>(std::max(s.radius, half));
    case Collider::Shape::Kind::Capsule: {
        float radius = std::max(s.radius, half);
        // Bullet's capsule height leaves out the round caps: height 2 with radius 0.5 gives a
        // cylinder of 1. A height below the diameter gives 0, which is a sphere.
        float cylinder = std::max(0.0f, s.height - 2.0f * radius);
        if (s.direction == 0)
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        if (s.direction == 2)
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
    case Collider::Shape::Kind::Mesh: {
        const Collider& collider = *rec.collider;
        if (!s.mesh) {
            if (!rec.warnedMesh)
                collider.Report("it has no mesh; it collides with nothing");
            rec.warnedMesh = true;
            return nullptr;
        }
        rec.mesh = MeshFor(s.mesh);
        if (!rec.warnedMesh && rec.mesh->dropped > 0) {
            collider.Report(std::to_string(rec.mesh->dropped) +
                            " triangles refer to missing or non-finite vertices; they are left out");
        }
        if (!rec.warnedMesh && !rec.mesh->shape) {
            collider.Report("it has no triangles; it collides with nothing");
        }
        // Set even when nothing was reported, so rebuilding at another scale logs nothing more.
        rec.warnedMesh = true;
        if (!rec.mesh->shape)
            return nullptr;
        // The sign is kept so that mirrored meshes stay mirrored: -0.00001 becomes -0.0001. For a
        // zero scale glm::sign returns 0 and cancels the minimum, so the loop below puts it back.
        glm::vec3 safe = glm::sign(scale) * glm::max(glm::abs(scale), glm::vec3(kMinimumScale));
        for (int axis = 0; axis < 3; ++axis) {
            if (scale[axis] == 0.0f)
                safe[axis] = kMinimumScale;
        }
        // The wrapper only points to the shared shape, so rec.mesh must hold that data for as long
        // as the wrapper is used.
        return std::make_unique<btScaledBvhTriangleMeshShape>(rec.mesh->shape.get(), Bt(safe));
    }
    }
    return nullptr;
}

} // namespace lr

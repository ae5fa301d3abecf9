/*
 * Builds meshes, either as a primitive kind with a size or as generated vertex data, and answers
 * for their bounds and faults. Generated data goes once through Make, which adds missing normals
 * and stores the box and the first problem found beside the geometry. Copies of a mesh then share
 * that result, while primitives have theirs worked out from the size on each call.
 */
#include "platform/media/Mesh.h"

#include <algorithm>
#include <cmath>

namespace lr {

namespace {

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Sums the face normals at each vertex and then scales the sums to unit length. Vertices shared
// between triangles come out smooth; a hard edge needs its vertices doubled.
void ComputeSmoothNormals(MeshGeometry& geometry) {
    geometry.normals.assign(geometry.vertices.size(), glm::vec3(0.0f));
    size_t count = geometry.vertices.size();
    for (size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
        uint32_t a = geometry.indices[i], b = geometry.indices[i + 1], c = geometry.indices[i + 2];
        if (a >= count || b >= count || c >= count)
            continue; // reported by Problem()
        // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out of the front.
        glm::vec3 face =
            glm::cross(geometry.vertices[b] - geometry.vertices[a], geometry.vertices[c] - geometry.vertices[a]);
        // The cross product is left unnormalised, so its length is twice the triangle's area and
        // large faces weigh more in the blend.
        geometry.normals[a] += face;
        geometry.normals[b] += face;
        geometry.normals[c] += face;
    }
    for (glm::vec3& n : geometry.normals) {
        float length = glm::length(n);
        // A vertex used by no triangle, or whose faces cancel out, has no direction to scale; it
        // gets straight up instead of a division by zero.
        n = length > 1e-12f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

MeshBounds BoundsOf(const MeshGeometry& geometry) {
    if (geometry.vertices.empty())
        return {};
    MeshBounds bounds{geometry.vertices.front(), geometry.vertices.front()};
    for (glm::vec3 v : geometry.vertices) {
        if (!Finite(v))
            continue;
        bounds.min = glm::min(bounds.min, v);
        bounds.max = glm::max(bounds.max, v);
    }
    return bounds;
}

// Returns the first problem found, or an empty string. The checks run from cheap counts to the
// walk over the vertices, and empty normals, colours or edges count as left out, not as wrong.
std::string ProblemOf(const MeshGeometry& g) {
    if (g.indices.size() % 3 != 0)
        return std::to_string(g.indices.size()) + " indices do not make whole triangles";
    for (size_t i = 0; i < g.indices.size(); ++i) {
        if (g.indices[i] >= g.vertices.size())
            return "index " + std::to_string(i) + " is " + std::to_string(g.indices[i]) + " but there are only " +
                   std::to_string(g.vertices.size()) + " vertices";
    }
    if (!g.normals.empty() && g.normals.size() != g.vertices.size())
        return std::to_string(g.normals.size()) + " normals for " + std::to_string(g.vertices.size()) + " vertices";
    if (!g.colors.empty() && g.colors.size() != g.vertices.size())
        return std::to_string(g.colors.size()) + " colours for " + std::to_string(g.vertices.size()) + " vertices";
    if (!g.edges.empty() && g.edges.size() != g.vertices.size())
        return std::to_string(g.edges.size()) + " edges for " + std::to_string(g.vertices.size()) + " vertices";
    for (size_t i = 0; i < g.vertices.size(); ++i) {
        if (!Finite(g.vertices[i]))
            return "vertex " + std::to_string(i) + " is not a finite point";
    }
    return {};
}

} // namespace

Mesh Mesh::Primitive(PrimitiveKind kind, glm::vec3 size) {
    Mesh mesh;
    // Generated without geometry would be a contradiction, so asking for it here gives an empty
    // mesh.
    mesh._kind = kind == PrimitiveKind::Generated ? PrimitiveKind::None : kind;
    mesh._size = size;
    return mesh;
}

std::shared_ptr<Mesh::Made> Mesh::Make(MeshGeometry geometry) {
    // Runs before ProblemOf, so the indices are still unchecked here; ComputeSmoothNormals skips
    // the bad ones itself.
    if (geometry.normals.empty() && !geometry.vertices.empty())
        ComputeSmoothNormals(geometry);
    auto made = std::make_shared<Made>();
    made->bounds = BoundsOf(geometry);
    made->problem = ProblemOf(geometry);
    // Moved last, because the bounds and the problem are read from it first.
    made->geometry = std::move(geometry);
    return made;
}

Mesh Mesh::Generated(MeshGeometry geometry) {
    Mesh mesh;
    mesh._kind = PrimitiveKind::Generated;
    mesh._made = Make(std::move(geometry));
    return mesh;
}

Mesh Mesh::Generated(MeshGeometry geometry, MeshGeometry far, float farFrom) {
    std::shared_ptr<Made> made = Make(std::move(geometry));
    // The far version is a full mesh with its own bounds and problem; Problem() on the near mesh
    // does not report it.
    made->far = std::make_shared<const Mesh>(Generated(std::move(far)));
    // A negative or non-finite distance becomes 0.
    made->farFrom = std::isfinite(farFrom) ? std::max(farFrom, 0.0f) : 0.0f;
    Mesh mesh;
    mesh._kind = PrimitiveKind::Generated;
    mesh._made = std::move(made);
    return mesh;
}

MeshBounds Mesh::localBounds() const {
    if (_kind == PrimitiveKind::None)
        return {};
    if (_kind != PrimitiveKind::Generated) {
        // abs keeps min below max for a negative size: (-2, 4, 6) spans -1 to 1 in x, -2 to 2 in y
        // and -3 to 3 in z.
        glm::vec3 half = glm::abs(_size) * 0.5f;
        if (_kind == PrimitiveKind::Plane)
            half.y = 0.0f;
        if (_kind == PrimitiveKind::Quad)
            half.z = 0.0f;
        return {-half, half};
    }
    return _made ? _made->bounds : MeshBounds{};
}

std::string Mesh::Problem() const {
    if (_kind != PrimitiveKind::Generated) {
        if (!Finite(_size))
            return "its size is not a finite number";
        return {};
    }
    return _made ? _made->problem : "it has no geometry";
}

} // namespace lr

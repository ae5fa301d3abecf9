#pragma once

#include "platform/media/MeshBounds.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lr {

// The shapes a renderer can draw without vertex data. Each is centred on its object's origin and spans `size`:
// a box of those extents, an ellipsoid (a sphere of diameter size.x when uniform), a capsule and a cylinder
// upright along y (diameter size.x, height size.y), a plane in x-z facing +y, and a quad in x-y facing -z.
enum class PrimitiveKind { None, Box, Sphere, Capsule, Cylinder, Plane, Quad, Generated };

// Vertex data made by code (the road surface, for example). Triangles are index triples, wound clockwise seen
// from the front (left-handed). Normals and colours are per vertex and may be left empty. A colour's alpha above
// 1 makes the surface shine by itself, fully at 2 (a lamp keeps its colour at night); the part above 1 does not
// count towards translucency.
//
// Paint (the road's markings) is laid as strips a little wider than the paint itself and carries `edges`, one per
// vertex: x is the distance across from the strip's middle and y the half width of the paint in it, world units.
// A renderer draws such a mesh over what lies beneath and fades the paint out over its edge, about a pixel wide
// at any distance, instead of cutting it off in steps.
struct MeshGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> edges;
};

// What a mesh renderer draws: a primitive of a size, or generated geometry. Generated geometry is shared and never
// changed after it is made, so copying a mesh (and so a template with a mesh renderer) is cheap, and its bounds
// and problems are worked out once, when it is made.
class Mesh {
public:
    Mesh() = default;
    static Mesh Primitive(PrimitiveKind kind, glm::vec3 size = glm::vec3(1.0f));
    // Fills in smooth normals when `geometry.normals` is empty.
    static Mesh Generated(MeshGeometry geometry);
    // The same, with a plainer version of the shape (fewer faces) that a renderer draws in its place from
    // `farFrom` world units away, where the detail would be a few pixels.
    static Mesh Generated(MeshGeometry geometry, MeshGeometry far, float farFrom);

    PrimitiveKind kind() const { return _kind; }
    glm::vec3 size() const { return _size; }
    // Null unless the kind is Generated.
    const MeshGeometry* geometry() const { return _made ? &_made->geometry : nullptr; }
    // The shared geometry itself, for caches that must tell when it is gone (a weak handle to it expires then).
    std::shared_ptr<const MeshGeometry> geometryHandle() const {
        return _made ? std::shared_ptr<const MeshGeometry>(_made, &_made->geometry) : nullptr;
    }
    // The box around the mesh in its own space.
    MeshBounds localBounds() const;
    // The plainer version drawn from `farFrom()` away, or null when the mesh has none.
    const Mesh* farDetail() const { return _made ? _made->far.get() : nullptr; }
    float farFrom() const { return _made ? _made->farFrom : 0.0f; }

    // What is wrong with the mesh, or empty when it can be drawn: indices not in triples or past the last
    // vertex, normal, colour or edge counts that differ from the vertex count, non-finite values or sizes.
    std::string Problem() const;

private:
    // Generated geometry with what is known about it.
    struct Made {
        MeshGeometry geometry;
        MeshBounds bounds;
        std::string problem;
        std::shared_ptr<const Mesh> far;
        float farFrom = 0.0f;
    };
    static std::shared_ptr<Made> Make(MeshGeometry geometry);

    PrimitiveKind _kind = PrimitiveKind::None;
    glm::vec3 _size{1.0f};
    std::shared_ptr<const Made> _made;
};

} // namespace lr

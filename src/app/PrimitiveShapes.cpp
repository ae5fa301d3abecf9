/*
 * Builds the vertices, normals and triangle indices of the primitive meshes. Make picks flat
 * faces, surfaces of revolution and discs for a kind, and a Builder appends them to one geometry
 * that is moved out at the end. Triangles go through a single method that sets their winding from
 * the vertex normals, so the normals must be right before any triangle is added. Kinds without a
 * shape here give an empty geometry.
 */
#include "app/PrimitiveShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lr {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class Builder {
public:
    // Positions and normals are pushed together so that one index serves both; the index returned
    // counts from the start of the whole geometry, not of the current piece.
    uint32_t Vertex(glm::vec3 position, glm::vec3 normal) {
        _geometry.vertices.push_back(position);
        _geometry.normals.push_back(normal);
        return static_cast<uint32_t>(_geometry.vertices.size() - 1);
    }

    // Orders the corners so that (b - a) x (c - a) points out along the vertices' normals: clockwise when seen
    // from outside in a left-handed frame.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = _geometry.vertices;
        const auto& n = _geometry.normals;
        // Only the sign matters, so the normals are summed, not averaged. For the box's top face,
        // the first triangle's cross product is (0, -1, 0) against a normal sum of (0, 3, 0),
        // giving -3, so b and c are swapped.
        glm::vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0.0f)
            std::swap(b, c);
        _geometry.indices.insert(_geometry.indices.end(), {a, b, c});
    }

    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { // corners in order around the quad
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // A flat face centred at `centre` facing `normal`, spanning `u` and `v` (half extents as vectors).
    void Face(glm::vec3 centre, glm::vec3 normal, glm::vec3 u, glm::vec3 v) {
        // The corners must run around the face, because Quad splits it along a-c. Each face has
        // its own four vertices, which keeps box edges sharp.
        uint32_t a = Vertex(centre - u - v, normal);
        uint32_t b = Vertex(centre + u - v, normal);
        uint32_t c = Vertex(centre + u + v, normal);
        uint32_t d = Vertex(centre - u + v, normal);
        Quad(a, b, c, d);
    }

    // A surface of revolution about y: rings of (radius, height, normal radial part, normal y part).
    struct Ring {
        // nr and ny need not form a unit vector, as Lathe normalizes them, but they must not both
        // be zero.
        float radius, y, nr, ny;
    };
    void Lathe(const std::vector<Ring>& rings, int segments) {
        uint32_t first = static_cast<uint32_t>(_geometry.vertices.size());
        for (const Ring& ring : rings) {
            // The last column repeats the first one's place, so a ring has segments + 1 vertices
            // and the surface closes without wrapping indices.
            for (int s = 0; s <= segments; ++s) {
                float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
                glm::vec3 radial(std::cos(angle), 0.0f, std::sin(angle));
                glm::vec3 normal = glm::normalize(radial * ring.nr + glm::vec3(0.0f, ring.ny, 0.0f));
                Vertex(radial * ring.radius + glm::vec3(0.0f, ring.y, 0.0f), normal);
            }
        }
        uint32_t stride = static_cast<uint32_t>(segments + 1);
        for (uint32_t r = 0; r + 1 < rings.size(); ++r) {
            for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
                // a and b lie on this ring, d and c above them on the next. With 8 segments the
                // stride is 9, so first 0, r 0 and s 2 give a 2, b 3, c 12, d 11.
                uint32_t a = first + r * stride + s;
                uint32_t b = a + 1, c = a + stride + 1, d = a + stride;
                // Rings that shrink to a point give degenerate triangles; skip them.
                if (rings[r].radius > 0.0f)
                    Triangle(a, b, c);
                if (rings[r + 1].radius > 0.0f)
                    Triangle(a, c, d);
            }
        }
    }

    // A flat disc at height y facing up (+1) or down (-1).
    void Disc(float radius, float y, float facing, int segments) {
        glm::vec3 normal(0.0f, facing, 0.0f);
        // The disc has its own rim vertices with vertical normals; sharing the wall's would shade
        // the edge as if it were rounded.
        uint32_t centre = Vertex({0.0f, y, 0.0f}, normal);
        uint32_t first = static_cast<uint32_t>(_geometry.vertices.size());
        for (int s = 0; s <= segments; ++s) {
            float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vertex({std::cos(angle) * radius, y, std::sin(angle) * radius}, normal);
        }
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
            Triangle(centre, first + s, first + s + 1);
    }

    MeshGeometry Take() { return std::move(_geometry); }

private:
    MeshGeometry _geometry;
};

// Rings by latitude, steps + 1 of them, from `fromAngle` to `toAngle`; -pi/2 is the bottom pole
// and pi/2 the top.
std::vector<Builder::Ring> SphereRings(float radius, float centreY, float fromAngle, float toAngle, int steps) {
    std::vector<Builder::Ring> rings;
    for (int i = 0; i <= steps; ++i) {
        float a = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(steps);
        float r = std::cos(a), y = std::sin(a);
        // At a pole the cosine of the rounded angle can fall just below zero. Clamping the radius
        // to exactly 0 lets Lathe's radius tests drop the flat triangles there.
        rings.push_back({std::max(r, 0.0f) * radius, centreY + y * radius, r, y});
    }
    return rings;
}

} // namespace

MeshGeometry PrimitiveShapes::Make(PrimitiveKind kind, glm::vec3 size, Detail detail) {
    // Only the sphere and cylinder read the detail, and only the capsule reads `size`.
    const bool full = detail == Detail::Full;
    Builder shape;
    switch (kind) {
    case PrimitiveKind::Box: {
        const glm::vec3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
        shape.Face(x, {1, 0, 0}, z, y);
        shape.Face(-x, {-1, 0, 0}, z, y);
        shape.Face(y, {0, 1, 0}, x, z);
        shape.Face(-y, {0, -1, 0}, x, z);
        shape.Face(z, {0, 0, 1}, x, y);
        shape.Face(-z, {0, 0, -1}, x, y);
        break;
    }
    case PrimitiveKind::Sphere:
        // In full, 12 bands of 20 segments make 440 triangles after the pole ones are dropped;
        // coarse makes 100.
        shape.Lathe(SphereRings(0.5f, 0.0f, -kPi / 2, kPi / 2, full ? 12 : 6), full ? 20 : 10);
        break;
    case PrimitiveKind::Cylinder: {
        const int sides = full ? 20 : 8;
        shape.Lathe({{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, sides);
        shape.Disc(0.5f, 0.5f, 1.0f, sides);
        shape.Disc(0.5f, -0.5f, -1.0f, sides);
        break;
    }
    case PrimitiveKind::Capsule: {
        // Diameter size.x, height size.y (at least the diameter), depth following size.z in proportion.
        float radius = std::max(size.x, 1e-4f) * 0.5f;
        // Distance from the middle to each cap's centre. Size (1, 2, 1) gives radius 0.5 and half
        // 0.5, so y runs from -1 to 1; a height below the diameter gives 0, a plain ball.
        float half = std::max(size.y * 0.5f - radius, 0.0f);
        std::vector<Builder::Ring> rings = SphereRings(radius, -half, -kPi / 2, 0.0f, 6);
        std::vector<Builder::Ring> top = SphereRings(radius, half, 0.0f, kPi / 2, 6);
        // Both halves bring an equator ring, and the band Lathe makes between the two is the
        // straight wall.
        rings.insert(rings.end(), top.begin(), top.end());
        shape.Lathe(rings, 16);
        MeshGeometry geometry = shape.Take();
        float depth = size.z / std::max(size.x, 1e-4f);
        for (glm::vec3& v : geometry.vertices)
            v.z *= depth;
        // Normals are divided by the stretch that positions are multiplied by, which keeps them
        // perpendicular to the surface. The floor avoids dividing by zero when size.z is 0.
        for (glm::vec3& n : geometry.normals)
            n = glm::normalize(glm::vec3(n.x, n.y, n.z / std::max(depth, 1e-4f)));
        return geometry;
    }
    case PrimitiveKind::Plane:
        shape.Face({0, 0, 0}, {0, 1, 0}, {0.5f, 0, 0}, {0, 0, 0.5f});
        break;
    case PrimitiveKind::Quad:
        shape.Face({0, 0, 0}, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0});
        break;
    case PrimitiveKind::None:
    case PrimitiveKind::Generated:
        break;
    }
    return shape.Take();
}

} // namespace lr

#include "app/PrimitiveShapes.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

// Every triangle must be wound clockwise seen from outside, as the scene's own meshes are (left-handed): then
// (b - a) x (c - a) points away from the shape's inside, and the renderer can cull back faces.
TEST(PrimitiveShapesTest, ShapesSpanTheirSizeAndFaceOutward) {
    struct Case {
        PrimitiveKind kind;
        glm::vec3 size;      // asked for
        glm::vec3 extent;    // expected box before scaling
        bool closed;         // a solid; flat shapes face one way instead
        glm::vec3 facing{0}; // for flat shapes
    };
    const Case cases[] = {
        {PrimitiveKind::Box, glm::vec3(1), glm::vec3(1), true},
        {PrimitiveKind::Sphere, glm::vec3(1), glm::vec3(1), true},
        {PrimitiveKind::Cylinder, glm::vec3(1), glm::vec3(1), true},
        {PrimitiveKind::Capsule, {0.42f, 0.8f, 0.42f}, {0.42f, 0.8f, 0.42f}, true},
        {PrimitiveKind::Plane, glm::vec3(1), {1, 0, 1}, false, {0, 1, 0}},
        {PrimitiveKind::Quad, glm::vec3(1), {1, 1, 0}, false, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        MeshGeometry g = PrimitiveShapes::Make(c.kind, c.size);
        ASSERT_FALSE(g.indices.empty()) << static_cast<int>(c.kind);
        ASSERT_EQ(g.indices.size() % 3, 0u);
        ASSERT_EQ(g.normals.size(), g.vertices.size());
        glm::vec3 min(1e9f), max(-1e9f);
        for (glm::vec3 v : g.vertices) {
            min = glm::min(min, v);
            max = glm::max(max, v);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(max[axis] - min[axis], c.extent[axis], 1e-3f) << static_cast<int>(c.kind) << " axis " << axis;
            EXPECT_NEAR(max[axis] + min[axis], 0.0f, 1e-3f) << static_cast<int>(c.kind) << " centred on " << axis;
        }
        int wrong = 0;
        for (size_t i = 0; i < g.indices.size(); i += 3) {
            glm::vec3 a = g.vertices[g.indices[i]], b = g.vertices[g.indices[i + 1]], d = g.vertices[g.indices[i + 2]];
            glm::vec3 face = glm::cross(b - a, d - a);
            if (glm::length(face) < 1e-9f)
                continue;
            glm::vec3 out = c.closed ? (a + b + d) / 3.0f : c.facing;
            if (glm::dot(face, out) <= 0.0f)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "triangles wound the wrong way in shape " << static_cast<int>(c.kind);
    }
}

} // namespace
} // namespace lr

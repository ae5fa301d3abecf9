#include "scenes/LowPolyModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace lr {
namespace {

// Every part the models are built of, at an odd place and turn: each triangle runs clockwise seen from outside
// (the side its normal gives, which faces away from the part's centre), so the renderer culls none that should
// show; flat parts carry one normal a face, the smooth ball the normal of its sphere.
TEST(LowPolyModelTest, EveryPartFacesOutwardWoundClockwiseSeenFromOutside) {
    using M = LowPolyModel;
    const glm::vec3 centre(1.0f, 2.0f, -3.0f);
    const glm::mat4 at = M::At(centre, {20.0f, 35.0f, -10.0f});
    const glm::vec4 color(0.5f, 0.4f, 0.3f, 1.0f);
    struct Case {
        const char* name;
        std::function<void(M&)> build;
        bool smooth = false;
    };
    const Case cases[] = {
        {"box",
         [&](M& m) {
             m.Box(at, {2.0f, 0.5f, 4.0f}, color);
         }},
        {"tapered box",
         [&](M& m) {
             m.Tapered(at, {2.0f, 1.0f, 3.0f}, {1.2f, 1.4f}, -0.4f, color);
         }},
        {"beam",
         [&](M& m) {
             m.Beam(centre - glm::vec3(0.3f, 1.0f, 0.2f), centre + glm::vec3(0.3f, 1.0f, 0.2f), {0.2f, 0.1f}, color);
         }},
        {"upright beam",
         [&](M& m) {
             m.Beam(centre - glm::vec3(0, 1, 0), centre + glm::vec3(0, 1, 0), {0.2f, 0.1f}, color);
         }},
        {"tube", [&](M& m) { m.Tube(centre - glm::vec3(1, 0.2f, 0), centre + glm::vec3(1, 0.2f, 0), 0.5f, 7, color); }},
        {"ball",
         [&](M& m) {
             m.Ball(at, {0.5f, 0.7f, 0.6f}, 5, 9, color);
         }},
        {"smooth ball", [&](M& m) { m.SmoothBall(centre, 0.8f, 12, 20, color); }, true},
        {"discs",
         [&](M& m) {
             for (glm::vec3 out : {glm::vec3(1, 0, 0), glm::vec3(0, -1, 0), glm::vec3(0.3f, 0.2f, -1)})
                 m.Disc(centre + out, out, 0.4f, 9, color);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        M model;
        c.build(model);
        Mesh mesh = model.Take();
        ASSERT_EQ(mesh.Problem(), "");
        const MeshGeometry& g = *mesh.geometry();
        ASSERT_FALSE(g.indices.empty());
        ASSERT_EQ(g.colors.size(), g.vertices.size());
        for (size_t i = 0; i < g.indices.size(); i += 3) {
            const glm::vec3 a = g.vertices[g.indices[i]], b = g.vertices[g.indices[i + 1]],
                            v = g.vertices[g.indices[i + 2]];
            const glm::vec3 front = glm::cross(b - a, v - a);
            if (glm::length(front) < 1e-9f)
                continue; // no area to show
            const glm::vec3 middle = (a + b + v) / 3.0f;
            EXPECT_GT(glm::dot(front, middle - centre), 0.0f) << "triangle " << i / 3 << " is wound inward";
            for (int k = 0; k < 3; ++k) {
                const glm::vec3 n = g.normals[g.indices[i + k]];
                if (c.smooth)
                    EXPECT_LT(glm::distance(n, glm::normalize(g.vertices[g.indices[i + k]] - centre)), 1e-4f);
                else
                    EXPECT_GT(glm::dot(n, glm::normalize(front)), 0.999f) << "triangle " << i / 3 << " is flat";
            }
        }
    }
}

} // namespace
} // namespace lr

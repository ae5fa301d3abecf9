#include "scenes/RoadMesh.h"

#include "platform/core/World.h"
#include "platform/spline/SplinePath.h"
#include "scenes/ChunkTemplates.h"
#include "scenes/SceneTuning.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace lr {
namespace {

using T = SceneTuning;

// Colours apart from each other, so that a triangle's colour tells what it is.
LevelColors Paints() {
    LevelColors colors;
    colors.road = {0.3f, 0.3f, 0.3f, 1.0f};
    colors.ground = {0.1f, 0.6f, 0.1f, 1.0f};
    colors.edge = {0.9f, 0.1f, 0.1f, 1.0f};
    colors.marking = {0.9f, 0.9f, 0.2f, 1.0f};
    return colors;
}

struct Triangle {
    glm::vec3 a, b, c;
    glm::vec4 color;
};

// The triangles of the road and of its paint, section by section.
std::vector<Triangle> Triangles(const std::vector<RoadMesh::Piece>& sections) {
    std::vector<Triangle> triangles;
    for (const RoadMesh::Piece& section : sections) {
        for (const MeshGeometry* mesh : {&section.road, &section.paint}) {
            for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
                const uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
                triangles.push_back({mesh->vertices[a], mesh->vertices[b], mesh->vertices[c], mesh->colors[a]});
            }
        }
    }
    return triangles;
}

float MinZ(const Triangle& t) {
    return std::min({t.a.z, t.b.z, t.c.z});
}

// The height of the road's own surface under a point, by a vertical ray through its triangles (sorted by their
// nearest z, none longer than a few units); x is kept on the road, so that a kerb is measured against the road's
// edge beside it.
std::optional<float> SurfaceUnder(const std::vector<Triangle>& road, glm::vec3 point) {
    const glm::vec2 p(std::clamp(point.x, T::kRoadLeft + 1e-3f, T::kRoadRight - 1e-3f), point.z);
    auto from =
        std::lower_bound(road.begin(), road.end(), p.y - 3.0f, [](const Triangle& t, float z) { return MinZ(t) < z; });
    for (auto it = from; it != road.end() && MinZ(*it) <= p.y + 1e-3f; ++it) {
        const Triangle& t = *it;
        const glm::vec2 a(t.a.x, t.a.z), b(t.b.x, t.b.z), c(t.c.x, t.c.z);
        auto cross = [](glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; };
        const float area = cross(b - a, c - a);
        if (std::abs(area) < 1e-9f)
            continue;
        const float wb = cross(p - a, c - a) / area;
        const float wc = cross(b - a, p - a) / area;
        const float wa = 1.0f - wb - wc;
        if (wa >= -1e-5f && wb >= -1e-5f && wc >= -1e-5f)
            return wa * t.a.y + wb * t.b.y + wc * t.c.y;
    }
    return std::nullopt;
}

// Over the hilliest chunk kinds the levels lay, every bit of paint (edge lines, centre line, dashes, kerbs) lies
// just above the surface beside or under it: at its corners, along its edges and in its middle, on every crest
// and in every dip.
TEST(RoadMeshTest, PaintLiesJustAboveTheSurfaceOverEveryHill) {
    const std::vector<ChunkKind>& kinds = test::Levels()->chunkKinds();
    int hilly = 0;
    for (const ChunkKind& kind : kinds) {
        if (kind.hills == 0)
            continue;
        ++hilly;
        SCOPED_TRACE(kind.name);
        World world(1);
        GameObject* object = world.CreateObject("Path");
        auto* path = object->AddComponent<SplinePath>(ChunkTemplates::PathPoints(kind));
        const std::vector<Triangle> all = Triangles(RoadMesh::Sections(*path, Paints(), T::kRoadSectionLength));

        std::vector<Triangle> road, paint;
        for (const Triangle& t : all) {
            if (t.color == Paints().road)
                road.push_back(t);
            else if (t.color != Paints().ground)
                paint.push_back(t);
        }
        std::sort(road.begin(), road.end(), [](const Triangle& x, const Triangle& y) { return MinZ(x) < MinZ(y); });
        ASSERT_FALSE(road.empty());
        ASSERT_FALSE(paint.empty());
        float lowest = 1.0f, highest = 0.0f;
        for (const Triangle& t : paint) {
            const glm::vec3 points[] = {
                t.a, t.b, t.c, (t.a + t.b) / 2.0f, (t.b + t.c) / 2.0f, (t.c + t.a) / 2.0f, (t.a + t.b + t.c) / 3.0f};
            for (glm::vec3 point : points) {
                std::optional<float> surface = SurfaceUnder(road, point);
                ASSERT_TRUE(surface) << "paint off the road at x " << point.x << ", z " << point.z;
                lowest = std::min(lowest, point.y - *surface);
                highest = std::max(highest, point.y - *surface);
            }
        }
        EXPECT_GT(lowest, 0.5f * T::kMarkingLift) << "paint sinks into the road";
        EXPECT_LT(highest, 1.5f * T::kMarkingLift) << "paint floats over the road";
    }
    EXPECT_GE(hilly, 3);
}

// The solid double line between the oncoming lanes and the lanes riding the road's way runs the whole chunk,
// across the joins of its sections; the lines between lanes of one direction are dashed.
TEST(RoadMeshTest, ASolidCentreLineSplitsTheDirectionsAndDashesSplitTheLanes) {
    World world(1);
    GameObject* object = world.CreateObject("Path");
    const ChunkKind kind{"rolling", 150.0f, 2, 2.5f};
    auto* path = object->AddComponent<SplinePath>(ChunkTemplates::PathPoints(kind));
    const std::vector<Triangle> triangles = Triangles(RoadMesh::Sections(*path, Paints(), T::kRoadSectionLength));

    const std::vector<float> lanes = RoadMesh::LaneCentres();
    const float centre = RoadMesh::CentreLine();
    EXPECT_LT(lanes[T::kOncomingLanes - 1], centre);
    EXPECT_GT(lanes[T::kOncomingLanes], centre);

    // The stretches of the road's length that paint covers near world x, merged.
    auto painted = [&](float x) {
        std::vector<std::pair<float, float>> spans;
        for (const Triangle& t : triangles) {
            if (t.color != Paints().marking)
                continue;
            const float minX = std::min({t.a.x, t.b.x, t.c.x}), maxX = std::max({t.a.x, t.b.x, t.c.x});
            if (maxX < x - 0.5f || minX > x + 0.5f)
                continue;
            spans.emplace_back(std::min({t.a.z, t.b.z, t.c.z}), std::max({t.a.z, t.b.z, t.c.z}));
        }
        std::sort(spans.begin(), spans.end());
        std::vector<std::pair<float, float>> merged;
        for (const auto& span : spans) {
            if (!merged.empty() && span.first <= merged.back().second + 1e-3f)
                merged.back().second = std::max(merged.back().second, span.second);
            else
                merged.push_back(span);
        }
        return merged;
    };

    const auto centreLine = painted(centre);
    ASSERT_EQ(centreLine.size(), 1u) << "the centre line is unbroken";
    EXPECT_NEAR(centreLine[0].first, 0.0f, 1e-3f);
    EXPECT_NEAR(centreLine[0].second, kind.length, 0.01f);
    for (float divider : RoadMesh::LaneDividers()) {
        if (divider == centre)
            continue;
        SCOPED_TRACE("the line at x " + std::to_string(divider));
        const auto dashes = painted(divider);
        const float period = T::kDashLength + T::kDashGap;
        EXPECT_NEAR(static_cast<float>(dashes.size()), kind.length / period, 1.0f);
        for (const auto& [from, to] : dashes) {
            if (to < kind.length - 0.01f) { // the last one may be cut short by the chunk's end
                EXPECT_NEAR(to - from, T::kDashLength, 1.1f * T::kMeshStep);
            }
        }
    }
}

// The paint carries its edges at every vertex, and they are where the paint's strip truly lies: each row of a
// strip has a vertex on either side, as far apart as the edges say, with the paint's half width (a line's or a
// kerb's) between; the strips of the two centre lines stay apart; the road carries none.
TEST(RoadMeshTest, EveryStripOfPaintCarriesItsEdgesFromSideToSide) {
    World world(1);
    GameObject* object = world.CreateObject("Path");
    const ChunkKind kind{"rolling", 150.0f, 2, 2.5f};
    auto* path = object->AddComponent<SplinePath>(ChunkTemplates::PathPoints(kind));
    EXPECT_LE(2.0f * T::kPaintFeather, T::kCentreLineGap + 1e-6f) << "the centre lines' strips overlap";

    int lineRows = 0, kerbRows = 0;
    for (const RoadMesh::Piece& section : RoadMesh::Sections(*path, Paints(), T::kRoadSectionLength)) {
        EXPECT_TRUE(section.road.edges.empty());
        EXPECT_TRUE(Mesh::Generated(section.paint).Problem().empty());
        const MeshGeometry& paint = section.paint;
        ASSERT_FALSE(paint.vertices.empty());
        ASSERT_EQ(paint.edges.size(), paint.vertices.size());
        ASSERT_EQ(paint.vertices.size() % 2, 0u);
        for (size_t i = 0; i < paint.vertices.size(); i += 2) {
            const glm::vec2 left = paint.edges[i], right = paint.edges[i + 1];
            const bool kerb = paint.colors[i] != Paints().marking;
            (kerb ? kerbRows : lineRows) += 1;
            const float half = (kerb ? T::kKerbWidth : T::kLineWidth) / 2.0f;
            const float reach = half + T::kPaintFeather;
            ASSERT_FLOAT_EQ(left.x, -reach) << "vertex " << i;
            ASSERT_FLOAT_EQ(right.x, reach) << "vertex " << i + 1;
            ASSERT_FLOAT_EQ(left.y, half);
            ASSERT_FLOAT_EQ(right.y, half);
            EXPECT_NEAR(glm::distance(paint.vertices[i], paint.vertices[i + 1]), right.x - left.x, 1e-4f);
        }
    }
    EXPECT_GT(lineRows, 0);
    EXPECT_GT(kerbRows, 0);
}

} // namespace
} // namespace lr

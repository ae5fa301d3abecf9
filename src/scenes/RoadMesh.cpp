#include "scenes/RoadMesh.h"

#include "platform/core/Transform.h"
#include "platform/spline/SplinePath.h"
#include "road/CarSplineSpawner.h"
#include "scenes/SceneTuning.h"

#include <algorithm>
#include <cmath>

namespace lr {

namespace {

using T = SceneTuning;

// A point of the road in the path object's space: `x` across the road, `lift` above the surface.
struct Frame {
    glm::vec3 origin;
    glm::vec3 right;
    glm::vec3 up;
    glm::vec3 At(float x, float lift) const { return origin + right * x + up * lift; }
};

class Builder {
public:
    explicit Builder(const SplinePath& path) : _path(path), _length(path.CalculateLength()) {}

    float length() const { return _length; }

    Frame FrameAt(double distance) const {
        SplinePose pose = _path.Evaluate(_path.PercentAtDistance(distance));
        const Transform& own = _path.transform();
        return {own.InverseTransformPoint(pose.position), glm::normalize(own.InverseTransformDirection(pose.right())),
                glm::normalize(own.InverseTransformDirection(pose.up))};
    }

    // Rows every `step` along the path, the last one exactly at the end.
    std::vector<double> Rows(float step) const {
        int count = std::max(1, static_cast<int>(std::ceil(_length / step)));
        std::vector<double> rows;
        for (int i = 0; i <= count; ++i)
            rows.push_back(static_cast<double>(_length) * i / count);
        return rows;
    }

    // A band from x0 to x1 (x0 < x1) over the given rows, sharing vertices along the road.
    void Strip(const std::vector<double>& rows, float x0, float x1, float lift, glm::vec4 color) {
        uint32_t first = static_cast<uint32_t>(_geometry.vertices.size());
        for (double distance : rows) {
            Frame frame = FrameAt(distance);
            Vertex(frame.At(x0, lift), frame.up, color);
            Vertex(frame.At(x1, lift), frame.up, color);
        }
        for (uint32_t i = 0; i + 1 < rows.size(); ++i) {
            uint32_t a = first + 2 * i; // near left
            // Clockwise seen from above: near left, far left, near right; near right, far left, far right.
            Triangle(a, a + 2, a + 1);
            Triangle(a + 1, a + 2, a + 3);
        }
    }

    // A flat block from distance d0 to d1 along the road.
    void Block(double d0, double d1, float x0, float x1, float lift, glm::vec4 color) {
        Strip({d0, d1}, x0, x1, lift, color);
    }

    MeshGeometry Take() { return std::move(_geometry); }

private:
    void Vertex(glm::vec3 position, glm::vec3 normal, glm::vec4 color) {
        _geometry.vertices.push_back(position);
        _geometry.normals.push_back(normal);
        _geometry.colors.push_back(color);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { _geometry.indices.insert(_geometry.indices.end(), {a, b, c}); }

    const SplinePath& _path;
    float _length;
    MeshGeometry _geometry;
};

} // namespace

std::vector<float> RoadMesh::LaneCentres() {
    CarSplineSpawner traffic;
    std::vector<float> lanes;
    for (size_t i = 0; i < traffic.carSpawnOffsets.size(); ++i) {
        const float offset = traffic.carSpawnOffsets[i];
        // An oncoming car gets its offset while it still faces the road's way; its follower then turns it round,
        // which carries the body over to the other side of the path.
        lanes.push_back(traffic.IsBackwardLane(offset) ? -offset : offset);
    }
    std::sort(lanes.begin(), lanes.end());
    return lanes;
}

std::vector<float> RoadMesh::LaneDividers() {
    const std::vector<float> lanes = LaneCentres();
    std::vector<float> dividers;
    for (size_t i = 0; i + 1 < lanes.size(); ++i)
        dividers.push_back((lanes[i] + lanes[i + 1]) / 2.0f);
    return dividers;
}

MeshGeometry RoadMesh::Surface(const SplinePath& path, const LevelColors& colors) {
    Builder road(path);
    if (!(road.length() > 0.0f))
        return {};
    const std::vector<double> rows = road.Rows(T::kMeshStep);
    const float leftKerb = T::kRoadLeft - T::kKerbWidth;
    const float rightKerb = T::kRoadRight + T::kKerbWidth;

    road.Strip(rows, leftKerb - T::kVergeWidth, leftKerb, 0.0f, colors.ground);
    road.Strip(rows, rightKerb, rightKerb + T::kVergeWidth, 0.0f, colors.ground);
    road.Strip(rows, T::kRoadLeft, T::kRoadRight, 0.0f, colors.road);

    const glm::vec4 white(1.0f);
    int block = 0;
    for (double d = 0.0; d < road.length(); d += T::kKerbStripe, ++block) {
        double end = std::min<double>(d + T::kKerbStripe, road.length());
        glm::vec4 color = block % 2 == 0 ? colors.edge : white;
        road.Block(d, end, leftKerb, T::kRoadLeft, T::kMarkingLift, color);
        road.Block(d, end, T::kRoadRight, rightKerb, T::kMarkingLift, color);
    }

    const float half = T::kLineWidth / 2.0f;
    for (float x : {T::kRoadLeft + T::kEdgeLineInset, T::kRoadRight - T::kEdgeLineInset})
        road.Strip(rows, x - half, x + half, T::kMarkingLift, colors.marking);
    for (float x : LaneDividers()) {
        for (double d = T::kDashGap / 2.0; d < road.length(); d += T::kDashLength + T::kDashGap) {
            road.Block(d, std::min<double>(d + T::kDashLength, road.length()), x - half, x + half, T::kMarkingLift,
                       colors.marking);
        }
    }
    return road.Take();
}

CollisionMesh RoadMesh::Collision(const SplinePath& path) {
    Builder road(path);
    if (!(road.length() > 0.0f))
        return {};
    road.Strip(road.Rows(T::kCollisionStep), T::kRoadLeft - T::kKerbWidth, T::kRoadRight + T::kKerbWidth, 0.0f,
               glm::vec4(1.0f));
    MeshGeometry geometry = road.Take();
    return {std::move(geometry.vertices), std::move(geometry.indices)};
}

} // namespace lr

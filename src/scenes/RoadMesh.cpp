#include "scenes/RoadMesh.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/media/MeshRenderer.h"
#include "platform/spline/SplinePath.h"
#include "road/CarSplineSpawner.h"
#include "scenes/SceneTuning.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

// Rows [first, last] of the road, by index.
struct RowSpan {
    int first = 0;
    int last = -1;
    bool empty() const { return last <= first; } // a band needs two rows
    RowSpan Within(RowSpan other) const { return {std::max(first, other.first), std::min(last, other.last)}; }
};

class Builder {
public:
    explicit Builder(const SplinePath& path) : _path(path), _length(path.CalculateLength()) {}

    float length() const { return _length; }

    // Rows every `step` along the path, the last one exactly at the end; their frames are worked out once.
    void LayRows(float step) {
        const int count = std::max(1, static_cast<int>(std::ceil(_length / step)));
        _rowStep = static_cast<double>(_length) / count;
        _rows.clear();
        for (int i = 0; i <= count; ++i)
            _rows.push_back(FrameAt(_rowStep * i));
    }
    int lastRow() const { return static_cast<int>(_rows.size()) - 1; }
    RowSpan AllRows() const { return {0, lastRow()}; }
    // The rows from distance d0 to d1 along the path, each end at the row nearest it.
    RowSpan RowsBetween(double d0, double d1) const {
        auto row = [&](double d) { return std::clamp(static_cast<int>(std::lround(d / _rowStep)), 0, lastRow()); };
        return {row(d0), row(d1)};
    }

    // A band from x0 to x1 (x0 < x1) over a span of rows, sharing vertices along the road.
    void Strip(RowSpan rows, float x0, float x1, float lift, glm::vec4 color) {
        Band(_geometry, rows, x0, x1, lift, color);
    }

    // A line of paint `width` wide along x over a span of rows, in the paint's own mesh: its strip reaches
    // SceneTuning::kPaintFeather past the paint on each side, so that the renderer can fade the edges out there.
    void PaintStrip(RowSpan rows, float x, float width, glm::vec4 color) {
        const float half = width / 2.0f;
        const float reach = half + T::kPaintFeather;
        if (!Band(_paint, rows, x - reach, x + reach, T::kMarkingLift, color))
            return;
        for (int i = rows.first; i <= rows.last; ++i)
            _paint.edges.insert(_paint.edges.end(), {{-reach, half}, {reach, half}});
    }

    RoadMesh::Piece Take() { return {std::exchange(_geometry, {}), std::exchange(_paint, {})}; }

private:
    // Lays a band into `mesh`; false when the span has no band.
    bool Band(MeshGeometry& mesh, RowSpan rows, float x0, float x1, float lift, glm::vec4 color) {
        if (rows.empty())
            return false;
        const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
        for (int i = rows.first; i <= rows.last; ++i) {
            const Frame& frame = _rows[static_cast<size_t>(i)];
            Vertex(mesh, frame.At(x0, lift), frame.up, color);
            Vertex(mesh, frame.At(x1, lift), frame.up, color);
        }
        for (uint32_t i = 0; i < static_cast<uint32_t>(rows.last - rows.first); ++i) {
            uint32_t a = first + 2 * i; // near left
            // Clockwise seen from above: near left, far left, near right; near right, far left, far right.
            mesh.indices.insert(mesh.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
        }
        return true;
    }

    Frame FrameAt(double distance) const {
        SplinePose pose = _path.Evaluate(_path.PercentAtDistance(distance));
        const Transform& own = _path.transform();
        return {own.InverseTransformPoint(pose.position), glm::normalize(own.InverseTransformDirection(pose.right())),
                glm::normalize(own.InverseTransformDirection(pose.up))};
    }
    static void Vertex(MeshGeometry& mesh, glm::vec3 position, glm::vec3 normal, glm::vec4 color) {
        mesh.vertices.push_back(position);
        mesh.normals.push_back(normal);
        mesh.colors.push_back(color);
    }

    const SplinePath& _path;
    float _length;
    double _rowStep = 1.0;
    std::vector<Frame> _rows;
    MeshGeometry _geometry;
    MeshGeometry _paint;
};

// Lays the rows of `section` of the road: verges, surface, kerbs and paint.
void LaySection(Builder& road, RowSpan section, const LevelColors& colors) {
    const float leftKerb = T::kRoadLeft - T::kKerbWidth;
    const float rightKerb = T::kRoadRight + T::kKerbWidth;
    road.Strip(section, leftKerb - T::kVergeWidth, leftKerb, 0.0f, colors.ground);
    road.Strip(section, rightKerb, rightKerb + T::kVergeWidth, 0.0f, colors.ground);
    // The surface runs on under the kerbs, which are painted over it and over the verge at their outer edge.
    road.Strip(section, leftKerb, rightKerb, 0.0f, colors.road);

    // The kerb blocks and the dashes count from the path's start, so that they run on across sections.
    const glm::vec4 white(1.0f);
    int block = 0;
    for (double d = 0.0; d < road.length(); d += T::kKerbStripe, ++block) {
        const RowSpan rows = road.RowsBetween(d, d + T::kKerbStripe).Within(section);
        const glm::vec4 color = block % 2 == 0 ? colors.edge : white;
        for (float x : {(leftKerb + T::kRoadLeft) / 2.0f, (T::kRoadRight + rightKerb) / 2.0f})
            road.PaintStrip(rows, x, T::kKerbWidth, color);
    }

    for (float x : {T::kRoadLeft + T::kEdgeLineInset, T::kRoadRight - T::kEdgeLineInset})
        road.PaintStrip(section, x, T::kLineWidth, colors.marking);
    const std::vector<float> dividers = RoadMesh::LaneDividers();
    for (size_t i = 0; i < dividers.size(); ++i) {
        const float x = dividers[i];
        if (i + 1 == T::kOncomingLanes) {                                   // the centre line: two solid lines
            const float apart = (T::kCentreLineGap + T::kLineWidth) / 2.0f; // from the middle to each line's
            for (float line : {x - apart, x + apart})
                road.PaintStrip(section, line, T::kLineWidth, colors.marking);
            continue;
        }
        for (double d = T::kDashGap / 2.0; d < road.length(); d += T::kDashLength + T::kDashGap) {
            road.PaintStrip(road.RowsBetween(d, d + T::kDashLength).Within(section), x, T::kLineWidth, colors.marking);
        }
    }
}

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

float RoadMesh::CentreLine() {
    return LaneDividers()[T::kOncomingLanes - 1];
}

RoadMesh::Piece RoadMesh::Surface(const SplinePath& path, const LevelColors& colors) {
    Builder road(path);
    if (!(road.length() > 0.0f))
        return {};
    road.LayRows(T::kMeshStep);
    LaySection(road, road.AllRows(), colors);
    return road.Take();
}

std::vector<RoadMesh::Piece> RoadMesh::Sections(const SplinePath& path, const LevelColors& colors, float length) {
    Builder road(path);
    if (!(road.length() > 0.0f))
        return {};
    road.LayRows(T::kMeshStep);
    const int count = std::max(1, static_cast<int>(std::lround(road.length() / std::max(length, T::kMeshStep))));
    std::vector<Piece> sections;
    for (int i = 0; i < count; ++i) {
        const double d0 = static_cast<double>(road.length()) * i / count;
        const double d1 = static_cast<double>(road.length()) * (i + 1) / count;
        LaySection(road, road.RowsBetween(d0, d1), colors);
        sections.push_back(road.Take());
    }
    return sections;
}

void RoadMesh::Place(World& world, Transform& parent, const std::string& name, Piece piece) {
    GameObject* road = world.CreateObject(name, &parent);
    road->AddComponent<MeshRenderer>(Mesh::Generated(std::move(piece.road)));
    if (!piece.paint.vertices.empty())
        world.CreateObject(name + "Paint", &road->transform())
            ->AddComponent<MeshRenderer>(Mesh::Generated(std::move(piece.paint)));
}

CollisionMesh RoadMesh::Collision(const SplinePath& path) {
    Builder road(path);
    if (!(road.length() > 0.0f))
        return {};
    road.LayRows(T::kCollisionStep);
    road.Strip(road.AllRows(), T::kRoadLeft - T::kKerbWidth, T::kRoadRight + T::kKerbWidth, 0.0f, glm::vec4(1.0f));
    MeshGeometry geometry = road.Take().road;
    return {std::move(geometry.vertices), std::move(geometry.indices)};
}

} // namespace lr

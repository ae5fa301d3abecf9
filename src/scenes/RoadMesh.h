#pragma once

#include "platform/media/Mesh.h"
#include "platform/physics/CollisionMesh.h"
#include "scenes/LevelData.h"

#include <string>
#include <vector>

namespace lr {

class SplinePath;
class Transform;
class World;

// The road of a chunk, built along its spline path in the path object's own space: green verges, striped kerbs,
// the surface, solid edge lines, a solid double line between the oncoming and the forward lanes and dashed lines
// between lanes of one direction. The road spans x from SceneTuning::kRoadLeft to kRoadRight around the path, so
// every lane offset lies on it.
//
// Everything is laid over the same rows across the road, every SceneTuning::kMeshStep along the path, and paint
// sits a lift above the surface along the road's up at each row: it follows the surface over every crest and
// through every dip, never sinking into it. The paint, kerbs included, is a mesh of its own, drawn over the road
// with its edges smoothed (MeshGeometry::edges).
class RoadMesh {
public:
    // A stretch of road: the verges and the surface, and the paint on it (kerbs and lines).
    struct Piece {
        MeshGeometry road;
        MeshGeometry paint;
    };

    // The whole road of a path.
    static Piece Surface(const SplinePath& path, const LevelColors& colors);
    // The same road in pieces of about `length` along the path, end to end, so that the pieces out of view or
    // past the fog need not be drawn. The pattern of kerbs and dashes runs on across the joins.
    static std::vector<Piece> Sections(const SplinePath& path, const LevelColors& colors, float length);
    // Puts a piece in the world under `parent`: an object `name` that draws the road, and a child of it, `name`
    // and "Paint", that draws the paint.
    static void Place(World& world, Transform& parent, const std::string& name, Piece piece);
    // The surface and kerbs as collision triangles; from the path's start to its end, so the collider's length
    // along z is the chunk's.
    static CollisionMesh Collision(const SplinePath& path);
    // The x of each traffic lane across the road, left to right, where the cars ride on a path along +z.
    static std::vector<float> LaneCentres();
    // The x of each line between lanes: halfway between neighbouring traffic lanes.
    static std::vector<float> LaneDividers();
    // The one of them between the oncoming lanes (on the left) and the lanes riding the road's way.
    static float CentreLine();
};

} // namespace lr

#pragma once

#include "platform/media/Mesh.h"
#include "platform/physics/CollisionMesh.h"
#include "scenes/LevelData.h"

#include <vector>

namespace lr {

class SplinePath;

// The road of a chunk, built along its spline path in the path object's own space: green verges, striped kerbs,
// the surface, solid edge lines and dashed lines between the traffic lanes. The road spans x from
// SceneTuning::kRoadLeft to kRoadRight around the path, so every lane offset lies on it.
class RoadMesh {
public:
    static MeshGeometry Surface(const SplinePath& path, const LevelColors& colors);
    // The surface and kerbs as collision triangles; from the path's start to its end, so the collider's length
    // along z is the chunk's.
    static CollisionMesh Collision(const SplinePath& path);
    // The x of each traffic lane across the road, left to right, where the cars ride on a path along +z.
    static std::vector<float> LaneCentres();
    // The x of each lane dash: halfway between neighbouring traffic lanes.
    static std::vector<float> LaneDividers();
};

} // namespace lr

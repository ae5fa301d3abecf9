#pragma once

#include <glm/glm.hpp>

namespace lr {

// The build values of the scenes: the road's geometry, the sizes of things and their effects. What a designer
// tunes and is the same in every level is in tuning.json (GameTuning); what differs by level is in levels.json.
// World units and seconds unless said otherwise; screen values are reference pixels of the 540x960 portrait canvas.
struct SceneTuning {
    // --- Road ----------------------------------------------------------------------------------------------------
    // The five traffic lanes ride at x -15.15, -6.5 and 2 (oncoming) and 11 and 20 (RoadMesh::LaneCentres), so
    // the road is laid from x -19.5 to 24.5 around the path, a car's width and more clear of the outer lanes.
    static constexpr float kRoadLeft = -19.5f;
    static constexpr float kRoadRight = 24.5f;
    static constexpr float kKerbWidth = 0.8f;
    static constexpr float kKerbStripe = 2.0f;    // length of one coloured or white kerb block
    static constexpr float kVergeWidth = 45.0f;   // ground beside the kerbs
    static constexpr float kLineWidth = 0.2f;     // edge lines, lane dashes and each of the centre lines
    static constexpr float kCentreLineGap = 0.3f; // between the two lines of the centre
    static constexpr float kEdgeLineInset = 0.5f; // edge line from the road's edge
    static constexpr float kDashLength = 3.0f;
    static constexpr float kDashGap = 4.0f;
    static constexpr float kMarkingLift = 0.02f; // paint sits this far above the surface
    // A strip of paint reaches this far past the paint on each side, for its edges to fade over (a whole pixel's
    // fade across the near and middle road at 540x960); half the centre lines' gap, so that their strips just meet.
    static constexpr float kPaintFeather = 0.15f;
    static constexpr float kMeshStep = 1.0f;           // road mesh rows along the path
    static constexpr float kRoadSectionLength = 40.0f; // the road is drawn in pieces about this long
    static constexpr float kCollisionStep = 2.0f;
    static constexpr float kPathPointStep = 5.0f; // control points of a chunk path
    static constexpr float kLeadInLength = 40.0f; // road drawn behind the first chunk, under the waiting camera
    static constexpr int kTreesPerChunkSide = 4;

    // --- Rider -----------------------------------------------------------------------------------------------------
    // The shield: its collider stays clear of the road it rides on; its visual is a larger dome round the bike.
    static constexpr float kSphereHeight = 1.1f;
    static constexpr float kSphereRadius = 1.0f;
    static constexpr float kSphereVisualRadius = 1.35f;
    static constexpr float kSphereVisualScale = 0.666f; // the scale revive gives the sphere's visual
    static constexpr float kExplosionSeconds = 1.5f;
    // The camera's rig (CameraRig), beside and below the rider. The win swings the camera along a path in the rig's
    // space that ends at (1.3, 4.3, 5) facing (11, 127, 0) degrees; from here that end is 9 units ahead and to the
    // left of the rider, looking back at it.
    static constexpr glm::vec3 kCameraRigOffset{-8.36f, -1.38f, 0.32f};

    // --- Traffic -----------------------------------------------------------------------------------------------------
    // What a car's collider spans: the body of a car or of the van, from this far above the road.
    static constexpr glm::vec3 kCarSize{2.0f, 1.3f, 4.2f};
    static constexpr glm::vec3 kVanSize{2.2f, 1.8f, 5.2f};
    static constexpr float kCarClearance = 0.2f;
    // Past this many world units from the eye a car is drawn without its trim and its wheels without spokes: a
    // software renderer pays for every small face.
    static constexpr float kCarFarFrom = 30.0f;
    static constexpr float kCarHitEffectSize = 2.5f;

    // --- Pickups -----------------------------------------------------------------------------------------------------
    static constexpr int kOncomingLanes = 3;         // the first lanes of RoadMesh::LaneCentres; heals ride there
    static constexpr float kPickupsStart = 12.0f;    // clear of the chunk's start
    static constexpr float kPickupsEndMargin = 6.0f; // clear of its end
    static constexpr float kHealClearance = 5.0f;    // no coin this close to a heal, across or along
    static constexpr float kPickupHeight = 1.1f;     // centre above the road, at the rider's middle
    static constexpr float kCoinDiameter = 1.1f;
    static constexpr float kCoinFarFrom = 25.0f; // world units from the eye past which a coin is drawn plain
    static constexpr float kCoinThickness = 0.14f;
    static constexpr float kCoinSpinDegrees = 200.0f; // per second
    static constexpr glm::vec3 kCoinTriggerSize{1.8f, 2.4f, 1.2f};
    static constexpr float kHealSize = 1.5f;
    static constexpr float kHealSpinDegrees = 110.0f;
    static constexpr glm::vec3 kHealTriggerSize{2.4f, 2.6f, 1.6f};

    // --- Enemies -----------------------------------------------------------------------------------------------------
    static constexpr float kEnemyMarkerHeight = 3.9f; // the marker floats this far over the enemy's road point
    static constexpr float kEnemyMarkerSize = 2.2f;
    static constexpr float kEnemyExplosionSize = 9.0f;

    // --- Hearts ------------------------------------------------------------------------------------------------------
    static constexpr float kWorldHeartSpacing = 0.9f;
    static constexpr float kWorldHeartsHeight = 2.8f; // above the rider
};

} // namespace lr

#pragma once

#include <glm/glm.hpp>

namespace lr {

// The designer values of the scenes that levels.json does not set: the same in every level. World units and
// seconds unless said otherwise; screen values are reference pixels of the 540x960 portrait canvas.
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
    static constexpr float kMarkingLift = 0.02f;       // paint sits this far above the surface
    static constexpr float kMeshStep = 1.0f;           // road mesh rows along the path
    static constexpr float kRoadSectionLength = 40.0f; // the road is drawn in pieces about this long
    static constexpr float kCollisionStep = 2.0f;
    static constexpr float kPathPointStep = 5.0f; // control points of a chunk path
    static constexpr float kLeadInLength = 40.0f; // road drawn behind the first chunk, under the waiting camera
    static constexpr int kTreesPerChunkSide = 4;

    // --- Rider -----------------------------------------------------------------------------------------------------
    static constexpr float kRiderStartX = 11.0f;     // in the nearer of the two lanes riding the road's way
    static constexpr float kLeftEdgeBorder = -18.0f; // 1.5 inside the road's edges, past the middle of either
    static constexpr float kRightEdgeBorder = 23.0f; // outer lane
    static constexpr float kHorizontalSpeed = 0.02f; // units per reference pixel of drag, per frame
    static constexpr float kMaxFieldOfView = 75.0f;
    static constexpr float kCameraFieldOfView = 60.0f;
    static constexpr float kTimeToUpdateCamera = 0.5f;
    // The posture: a drag of 100 / kAnimationCoef reference pixels (a third of the usual 100) leans fully, so that a
    // steady steer already shows; dust rises past half of that.
    static constexpr float kAnimationCoef = 3.0f;
    static constexpr float kPostureTimeToRotate = 0.35f; // frame, bike and hips settle this fast
    static constexpr float kFrameLean = 10.0f;           // degrees each way, on top of the bike's roll
    static constexpr float kBikeRoll = 22.0f;
    static constexpr float kBikeYaw = 8.0f;
    static constexpr float kAssOffset = 0.18f;
    // The shield: its collider stays clear of the road it rides on; its visual is a larger dome round the bike.
    static constexpr float kSphereHeight = 1.1f;
    static constexpr float kSphereRadius = 1.0f;
    static constexpr float kSphereVisualRadius = 1.35f;
    static constexpr float kSphereVisualScale = 0.666f; // the scale revive gives the sphere's visual
    static constexpr float kExplosionSeconds = 1.5f;
    static constexpr int kMaxPlayerHealth = 3;
    // High behind the rider, so that the lanes ahead and the cars coming show across the narrow portrait view.
    static constexpr glm::vec3 kCameraOffset{0.0f, 9.5f, -11.0f};
    static constexpr float kCameraPitch = 20.0f; // degrees down
    // The camera's rig (CameraRig), beside and below the rider. The win swings the camera along a path in the rig's
    // space that ends at (1.3, 4.3, 5) facing (11, 127, 0) degrees; from here that end is 9 units ahead and to the
    // left of the rider, looking back at it.
    static constexpr glm::vec3 kCameraRigOffset{-8.36f, -1.38f, 0.32f};
    // The rig follows the rider's height over about a fifth of a second and tilts over less than half a second, at
    // most 20 degrees a second, by most of the road's rise over the next 20 to 60 units.
    static constexpr float kCameraHeightSeconds = 0.2f;
    static constexpr float kCameraPitchSeconds = 0.3f;
    static constexpr float kCameraMaxPitchSpeed = 20.0f;
    static constexpr float kCameraLookAhead = 40.0f;
    static constexpr float kCameraSlopeShare = 0.8f;
    static constexpr float kCameraFar = 400.0f;

    // --- Traffic -----------------------------------------------------------------------------------------------------
    static constexpr glm::vec3 kCarSize{2.0f, 1.3f, 4.2f};
    static constexpr float kCarBodyHeight = 0.85f; // centre of the car body above the path
    // A hit pushes a car with 1000 N for one physics step (2 units a second toward what hit it, at this mass)
    // and rolls it about its length about once a second; the rider ploughing on then flings it up and ahead, clear
    // of the rider's way and of the camera's view. A harder spin tips the car onto the rider, to be scooped over it.
    static constexpr float kCarMass = 10.0f; // kilograms
    static constexpr float kCarHitTorque = 40.0f;
    static constexpr float kCarHitEffectSize = 2.5f;

    // --- Pickups -----------------------------------------------------------------------------------------------------
    // Coin groups every kCoinGroupSpacing along a chunk, each a line or an arc; a heal in some chunk kinds only,
    // and then only sometimes.
    static constexpr int kCoinSpawnChance = 90; // percent, each coin
    static constexpr int kHealSpawnChance = 40; // percent, each heal
    static constexpr float kHealShare = 0.5f;   // share of chunk kinds that carry a heal
    static constexpr int kOncomingLanes = 3;    // the first lanes of RoadMesh::LaneCentres; heals ride there
    static constexpr float kCoinLineShare = 0.55f;
    static constexpr int kCoinsPerLine = 6;
    static constexpr int kCoinsPerArc = 7;
    static constexpr float kCoinSpacing = 4.0f; // along the road
    static constexpr float kCoinGroupLength = kCoinSpacing * (kCoinsPerArc - 1);
    static constexpr float kCoinGroupSpacing = 36.0f;
    static constexpr float kPickupsStart = 12.0f;    // clear of the chunk's start
    static constexpr float kPickupsEndMargin = 6.0f; // clear of its end
    static constexpr float kHealClearance = 5.0f;    // no coin this close to a heal, across or along
    static constexpr float kPickupHeight = 1.1f;     // centre above the road, at the rider's middle
    static constexpr float kCoinDiameter = 1.1f;
    static constexpr float kCoinThickness = 0.14f;
    static constexpr float kCoinSpinDegrees = 200.0f; // per second
    static constexpr glm::vec3 kCoinTriggerSize{1.8f, 2.4f, 1.2f};
    static constexpr float kHealSize = 1.5f;
    static constexpr float kHealSpinDegrees = 110.0f;
    static constexpr glm::vec3 kHealTriggerSize{2.4f, 2.6f, 1.6f};

    // --- Enemies -----------------------------------------------------------------------------------------------------
    static constexpr float kEnemyMass = 2.0f;         // kilograms: the death's kick lifts it about a car's height
    static constexpr float kEnemyMarkerHeight = 3.9f; // the marker floats this far over the enemy's road point
    static constexpr float kEnemyMarkerSize = 2.2f;
    // The damage zone: wider than the enemy by the rider's width, and reaching back behind it, so that riding up
    // behind it in its lane is what beats it.
    static constexpr glm::vec3 kDamageZoneSize{4.6f, 3.0f, 7.0f};
    static constexpr float kDamageZoneBack = 2.0f; // the zone's centre behind the enemy's: it ends 3 units behind it
    static constexpr float kBombRadius = 0.55f;
    static constexpr float kBombMass = 2.0f; // the thrower's push sends a bomb back at about 10 units a second
    static constexpr float kBombExplosionSeconds = 1.2f;
    static constexpr float kEnemyExplosionSize = 9.0f;

    // --- Hearts ------------------------------------------------------------------------------------------------------
    static constexpr float kWorldHeartSpacing = 0.9f;
    static constexpr float kWorldHeartsHeight = 2.8f; // above the rider

    // --- Fog, read by the renderer through LevelTheme --------------------------------------------------------------
    // Full by kFogEnd from the camera, so that the far end of the laid road, at least a whole chunk ahead of the
    // rider (LevelData::kMinChunkLength) and more ahead of the camera behind it, is never seen.
    static constexpr float kFogStart = 60.0f;
    static constexpr float kFogEnd = 200.0f;
};

} // namespace lr

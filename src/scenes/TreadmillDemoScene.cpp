/*
 * Builds both rides into one world and wires them to a single camera. The chunk road comes from a
 * local copy of the first level's settings with its traffic set to zero, while the treadmill
 * starts as one hand-made block that a BlocksBuilder takes over. Objects are joined by raw
 * pointers, so the order matters: the first block must exist before the follower and the builder
 * that point to it, and both riders and the caption before the chase camera that is given them.
 */
#include "scenes/TreadmillDemoScene.h"

#include "platform/core/World.h"
#include "platform/framework/InterfaceManager.h"
#include "platform/media/Camera.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "road/BlocksBuilder.h"
#include "road/ChaseCamera.h"
#include "road/RoadBlock.h"
#include "road/TestFollower.h"
#include "scenes/LevelData.h"
#include "scenes/LevelScene.h"
#include "scenes/RoadMesh.h"
#include "scenes/RunnerScreens.h"
#include "scenes/SceneTuning.h"
#include "scenes/UiBuilder.h"

namespace lr {

namespace {

constexpr float kTreadmillX = -140.0f; // the treadmill lies to the left of the chunk road, their verges apart
// The box and the gate bar are centred here and not on x = 0, so they still fit if the road's two
// edges lie at unequal distances from the path.
constexpr float kRoadMiddle = (SceneTuning::kRoadLeft + SceneTuning::kRoadRight) / 2.0f;
constexpr float kTreadmillSpeed = 30.0f;
constexpr float kTestRiderSpeed = 30.0f;

// The parent is set at creation, so `position` counts from it and the part moves along with it.
// The renderer is returned so that a caller can still turn the part, as Bike does with its wheels.
MeshRenderer* Shape(World& world, const char* name, GameObject& parent, glm::vec3 position, PrimitiveKind kind,
                    glm::vec3 size, glm::vec4 color) {
    GameObject* object = world.CreateObject(name, &parent.transform());
    object->transform().SetLocalPosition(position);
    return object->AddComponent<MeshRenderer>(Mesh::Primitive(kind, size), color);
}

// A simple bike: a body, two wheels and a rider's back, facing +z.
GameObject* Bike(World& world, const char* name, glm::vec4 color) {
    // The bike has no parent and its origin is at ground level: a wheel of radius 0.375 centred at
    // 0.38 ends 0.005 above zero. Build can therefore place it with y = 0.
    GameObject* bike = world.CreateObject(name);
    const glm::vec4 dark(0.12f, 0.12f, 0.14f, 1.0f);
    Shape(world, "Frame", *bike, {0.0f, 0.7f, 0.0f}, PrimitiveKind::Box, {0.5f, 0.45f, 1.7f}, color);
    for (float z : {-0.65f, 0.65f}) {
        MeshRenderer* wheel =
            Shape(world, "Wheel", *bike, {0.0f, 0.38f, z}, PrimitiveKind::Cylinder, {0.75f, 0.22f, 0.75f}, dark);
        // The cylinder's 0.22 thickness lies along y; the quarter turn about z lays it along x,
        // where the axle belongs on a bike that faces +z.
        wheel->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    }
    Shape(world, "Rider", *bike, {0.0f, 1.35f, -0.1f}, PrimitiveKind::Capsule, {0.5f, 0.9f, 0.5f}, dark);
    return bike;
}

// The treadmill's first block: a straight path `kBlockLength` long measured by its box, the level's road over it
// and a gate at its start, so that the shifts can be seen.
RoadBlock* FirstBlock(World& world, const LevelSettings& level) {
    GameObject* road = world.CreateObject("Treadmill");
    GameObject* block = world.CreateObject("RoadBlock", &road->transform());
    block->transform().SetPosition({kTreadmillX, 0.0f, 0.0f});
    auto* roadBlock = block->AddComponent<RoadBlock>();
    GameObject* spline = world.CreateObject("Spline", &block->transform());
    // The path stops just short of the box: 100 - 0.1 = 99.9 long. Centred at 99.9 / 2 = 49.95,
    // the 100 long box reaches from -0.05 to 99.95, so it sticks out by 0.05 at each end of the
    // path.
    const float length = TreadmillDemoScene::kBlockLength - 0.1f;
    auto* path = spline->AddComponent<SplinePath>(std::vector<glm::vec3>{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, length}});
    spline->AddComponent<BoxCollider>(
        glm::vec3(SceneTuning::kRoadRight - SceneTuning::kRoadLeft, 0.2f, TreadmillDemoScene::kBlockLength),
        glm::vec3(kRoadMiddle, -0.1f, length / 2.0f));
    // Build reads this field for the rider's follower, so it must be set before the block is
    // returned.
    roadBlock->spline = path;
    RoadMesh::Place(world, spline->transform(), "Surface", RoadMesh::Surface(*path, level.theme));
    const glm::vec4 gate(0.95f, 0.75f, 0.15f, 1.0f);
    for (float x : {SceneTuning::kRoadLeft - 1.0f, SceneTuning::kRoadRight + 1.0f})
        Shape(world, "GatePost", *block, {x, 3.0f, 0.0f}, PrimitiveKind::Box, {0.6f, 6.0f, 0.6f}, gate);
    // The posts' centres stand the road's width plus 2 apart; half a post, 0.3, on each side makes
    // 2.6, so the bar ends flush with them. It spans 5.9 to 6.5 in height and overlaps the 6 high
    // posts by 0.1.
    Shape(world, "GateBar", *block, {kRoadMiddle, 6.2f, 0.0f}, PrimitiveKind::Box,
          {SceneTuning::kRoadRight - SceneTuning::kRoadLeft + 2.6f, 0.6f, 0.6f}, gate);
    return roadBlock;
}

} // namespace

void TreadmillDemoScene::Build(World& world, const LevelData& levels) {
    LevelSettings level = levels.level(1);
    level.minCarsOnSpline = 0; // the chunk road is the test rider's alone
    level.maxCarsOnSpline = 0;

    LevelScene::BuildTheme(world, levels.tuning(), level);
    LevelScene::BuildRoad(world, levels, level);

    GameObject* testRider = Bike(world, "TestRider", glm::vec4(0.2f, 0.5f, 0.95f, 1.0f));
    testRider->transform().SetPosition({0.0f, 0.0f, 0.0f});
    auto* testFollower = testRider->AddComponent<SplineFollower>();
    testFollower->followSpeed = kTestRiderSpeed;
    testFollower->motionOffset = {levels.tuning().rider.startX, 0.0f};
    testRider->AddComponent<TestFollower>();

    // The treadmill.
    RoadBlock* first = FirstBlock(world, level);
    GameObject* rider = Bike(world, "TreadmillRider", glm::vec4(0.9f, 0.3f, 0.2f, 1.0f));
    rider->transform().SetPosition({kTreadmillX, 0.0f, 0.0f});
    auto* follower = rider->AddComponent<SplineFollower>();
    // The rider begins on the first block's own path. The builder below must get this same block
    // and this same follower, or it would work with a ride other than the visible one.
    follower->spline = first->spline;
    follower->followSpeed = kTreadmillSpeed;
    follower->motionOffset = {levels.tuning().rider.startX, 0.0f};
    auto* builder = world.CreateObject("BlocksBuilder")->AddComponent<BlocksBuilder>();
    builder->StartRoadBlock = first;
    builder->PlayerFollower = follower;

    // The camera and what it shows.
    UiBuilder ui(world);
    RunnerScreensRig screens = RunnerScreens::Plain(world);
    screens.screen->Fader->gameObject().SetActive(false);
    // Anchor and pivot name the same edge, so 30 is the gap between that edge and the text; the
    // hint mirrors it with -30 at the opposite edge. The caption starts empty and is handed to the
    // chase camera below.
    Text* caption = ui.Label("Caption", *screens.canvas, UiBuilder::At({0.5f, 0}, {0, 30}, {520, 44}, {0.5f, 0}), "",
                             30, UiColors::kGold);
    ui.Label("Hint", *screens.canvas, UiBuilder::At({0.5f, 1}, {0, -30}, {520, 36}, {0.5f, 1}),
             "SPACE OR ENTER SWITCHES THE VIEW", 22);

    GameObject* cameraObject = world.CreateObject("MainCamera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = levels.tuning().camera.fieldOfView;
    camera->farClip = levels.tuning().camera.far;
    auto* chase = cameraObject->AddComponent<ChaseCamera>();
    // Targets and names are matched by position, so a rider added or moved in one list needs the
    // same change in the other.
    chase->Targets = {rider, testRider};
    chase->TargetNames = {"TREADMILL: THREE BLOCKS", "CHUNK ROAD: NO TRAFFIC"};
    chase->Caption = caption;
    // Five up and eleven back along z, which is behind bikes that face +z.
    chase->Offset = {0.0f, 5.0f, -11.0f};
}

} // namespace lr

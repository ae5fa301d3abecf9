/*
 * Checks how a rigid body shares control of its object with the transform. Each test builds its
 * own World, registers PhysicsWorld, places objects with colliders and bodies, and then lets time
 * run. Forces and velocities given between frames act at the next physics step, and the results
 * are read back from the transform and the body. Frames and steps don't line up, so checks on a
 * single step go through RunOneStep, while the others run frames or a stretch of time. The last
 * suite puts a crate to sleep and tries one way of waking it per case.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsLog.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace lr {
namespace {

GameObject* Place(World& world, const std::string& name, glm::vec3 position) {
    GameObject* object = world.CreateObject(name);
    object->transform().SetPosition(position);
    return object;
}

// A 100 x 100 floor whose top is y = 0.
void AddFloor(World& world, bool mesh) {
    // The indices wind both triangles so that their normals point up: for 0, 2, 1 the cross
    // product of (100, 0, 100) and (100, 0, 0) is (0, 10000, 0). Swapping two indices would turn a
    // triangle to face down.
    if (mesh) {
        GameObject* road = Place(world, "Road", {0, 0, 0});
        road->AddComponent<MeshCollider>(std::vector<glm::vec3>{{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}},
                                         std::vector<uint32_t>{0, 2, 1, 0, 3, 2});
    } else {
        Place(world, "Road", {0, -0.5f, 0})->AddComponent<BoxCollider>(glm::vec3(100, 1, 100));
    }
}

// Runs frames until exactly one more physics step has happened.
void RunOneStep(World& world) {
    // A frame may pass without a step, hence the loop on the counter. PhysicsWorld must be
    // registered and stepping, or the loop never ends.
    int64_t before = world.System<PhysicsWorld>().stepCount();
    while (world.System<PhysicsWorld>().stepCount() == before)
        world.Frame();
}

class RollingBall : public ::testing::TestWithParam<bool> {};

TEST_P(RollingBall, PushedForOneStepRollsAwayOnTheFloorWithoutFallingThrough) {
    World world(1);
    world.Register<PhysicsWorld>();
    AddFloor(world, GetParam());
    // With radius 0.5 and its centre at y = 0.5 the ball starts out touching the floor, so the
    // push meets contact and friction from the start.
    GameObject* ball = Place(world, "Bomb", {0, 0.5f, 0});
    ball->AddComponent<SphereCollider>(0.5f);
    auto* body = ball->AddComponent<Rigidbody>();
    world.Advance(0.5); // settle on the floor
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);

    body->AddForce({1000, 0, 0}, ForceMode::Force);
    RunOneStep(world);
    EXPECT_NEAR(body->velocity().x, 1000.0f * 0.02f, 0.5f); // the force acted for one 0.02 s step only
    // No force is given for this step. Had the first one persisted, the speed would climb toward
    // 40 instead of dropping below 20.
    RunOneStep(world);
    EXPECT_LT(body->velocity().x, 20.0f);

    // The lowest height is tracked on every frame, since a ball that sank and was pushed back out
    // would pass a check of its final height alone.
    float lowest = ball->transform().position().y;
    for (int i = 0; i < 60; ++i) {
        world.Frame();
        lowest = std::min(lowest, ball->transform().position().y);
    }
    EXPECT_GT(ball->transform().position().x, 10.0f);
    EXPECT_GT(lowest, 0.45f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    // With y up, rolling toward +x is a negative turn about z: at radius 0.5 a speed of 10 goes
    // with a spin of -20.
    EXPECT_LT(body->angularVelocity().z, -1.0f); // rolling toward +x, not sliding
}

INSTANTIATE_TEST_SUITE_P(Floors, RollingBall, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "MeshFloor" : "BoxFloor"; });

TEST(RigidbodyTest, SwitchesBetweenKinematicAndDynamicAtRunTime) {
    World world(1);
    world.Register<PhysicsWorld>();
    AddFloor(world, false);
    GameObject* car = Place(world, "Car", {0, 3, 0});
    car->AddComponent<BoxCollider>(glm::vec3(1.0f));
    auto* body = car->AddComponent<Rigidbody>();
    // Set before the first step, so gravity never gets to pull the car down from y = 3.
    body->isKinematic = true;

    // Kinematic: it hangs where its transform puts it and goes where the transform goes.
    world.Advance(0.5);
    EXPECT_EQ(car->transform().position(), glm::vec3(0, 3, 0));
    for (int i = 0; i < 30; ++i) {
        car->transform().Translate({0, 0, 0.2f}, Space::World);
        world.Frame();
    }
    // What the transform moved during the last step: one or two frames' worth of 0.2 in 0.02 s.
    EXPECT_THAT(body->velocity().z,
                ::testing::AnyOf(::testing::FloatNear(10.0f, 0.01f), ::testing::FloatNear(20.0f, 0.01f)));

    // Knocked out: dynamic with a push given in the same call, as a hit does.
    body->isKinematic = false;
    // The switch and both pushes come before the next step, which must take them together and not
    // lose a push because the body was kinematic a moment ago.
    body->AddForce({0, 0, 1000}, ForceMode::Force);
    body->AddTorque({0, 5, 0}, ForceMode::Impulse);
    RunOneStep(world);
    // The kinematic motion read as 10 or 20. Carried over, it would bring this to 30 or 40.
    EXPECT_NEAR(body->velocity().z, 20.0f, 0.5f); // started at rest, then the push
    EXPECT_GT(std::abs(body->angularVelocity().y), 1.0f);
    // The car left z = 6 at about 20 per second, so even without friction it is near z = 46 after
    // 2 s, still short of the floor's edge at 50.
    world.Advance(2.0);
    EXPECT_NEAR(car->transform().position().y, 0.5f, 0.1f); // fell and landed on the floor

    // Kinematic again: it stops, and a teleport by transform gives it no velocity.
    body->isKinematic = true;
    glm::vec3 parked = car->transform().position();
    world.Advance(0.5);
    EXPECT_EQ(car->transform().position(), parked);
    car->transform().SetPosition({40, 3, 40});
    // Counted as motion, some 40 units in one 0.02 s step would read as a speed of 2000 or more.
    RunOneStep(world);
    EXPECT_EQ(car->transform().position(), glm::vec3(40, 3, 40));
    EXPECT_LT(glm::length(body->velocity()), 1e-3f);
}

TEST(RigidbodyTest, ConstraintsFreezeAxesUntilCleared) {
    World world(1);
    world.Register<PhysicsWorld>();
    GameObject* enemy = Place(world, "Enemy", {0, 5, 0});
    enemy->AddComponent<SphereCollider>(0.5f);
    auto* body = enemy->AddComponent<Rigidbody>();
    body->constraints = Freeze::PositionY | Freeze::Rotation;

    body->AddForce({500, 0, 0});
    body->AddTorque({0, 0, 500});
    // The x part is zero, yet the body must still get past x = 5 below: setting a velocity must
    // not cancel the force given before it.
    body->SetVelocity({0, -3, 0}); // along a frozen axis: dropped
    world.Advance(1.0);
    EXPECT_FLOAT_EQ(enemy->transform().position().y, 5.0f);
    EXPECT_GT(enemy->transform().position().x, 5.0f);
    EXPECT_EQ(body->angularVelocity(), glm::vec3(0.0f));
    // A quaternion with w = 1 is no rotation at all, so this catches any turn, whatever its axis.
    EXPECT_FLOAT_EQ(enemy->transform().rotation().w, 1.0f);

    body->constraints = Freeze::None;
    body->AddTorque({0, 0, 5}, ForceMode::Impulse);
    // Half a second of free fall at 9.81 covers about 1.2, which takes the body from 5 to about
    // 3.8.
    world.Advance(0.5);
    EXPECT_LT(enemy->transform().position().y, 4.0f);
    EXPECT_GT(std::abs(body->angularVelocity().z), 1.0f);
}

TEST(RigidbodyTest, ADynamicBodyMovedByItsTransformIsPlacedThereAndKeepsGoing) {
    World world(1);
    world.Register<PhysicsWorld>();
    GameObject* bomb = Place(world, "Bomb", {0, 10, 0});
    bomb->AddComponent<SphereCollider>(0.5f);
    auto* body = bomb->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->SetVelocity({0, 0, 5});
    EXPECT_EQ(body->velocity(), glm::vec3(0, 0, 5)); // readable before the step takes it

    world.Advance(1.0);
    EXPECT_NEAR(bomb->transform().position().z, 5.0f, 0.1f);
    // This also puts z back to 0, so reaching 5 again shows that the velocity outlived the move.
    bomb->transform().SetPosition({-20, 10, 0});
    world.Advance(1.0);
    EXPECT_NEAR(bomb->transform().position().x, -20.0f, 1e-4f);
    EXPECT_NEAR(bomb->transform().position().z, 5.0f, 0.1f);
}

TEST(RigidbodyTest, DynamicBodiesPushedByAKinematicOneReportTheContact) {
    World world(1);
    world.Register<PhysicsWorld>();
    GameObject* rider = Place(world, "Rider", {0, 0, -3});
    rider->AddComponent<SphereCollider>(0.5f);
    rider->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* car = Place(world, "Car", {0, 0, 0});
    car->AddComponent<BoxCollider>(glm::vec3(1.0f));
    auto* carBody = car->AddComponent<Rigidbody>();
    // There is no floor here; without gravity the car stays level with the rider.
    carBody->useGravity = false;
    auto* carLog = car->AddComponent<physicstest::PhysicsLog>();

    // The rider's front starts 2 units from the car, meets it after about 10 frames and ends at z
    // = 9.
    for (int i = 0; i < 60; ++i) {
        rider->transform().Translate({0, 0, 0.2f}, Space::World);
        world.Frame();
    }
    // One contact is expected for the whole push, not one per frame or step.
    EXPECT_EQ(carLog->Count("contact"), 1);
    EXPECT_GT(car->transform().position().z, 3.0f); // shoved ahead, never passed through
    EXPECT_GT(car->transform().position().z, rider->transform().position().z);
}

// The lambdas convert to plain function pointers, so they can't capture; whatever a case touches
// must come in as an argument.
struct WakeCase {
    const char* name;
    // Done to the sleeping crate (on the floor, with a kinematic cart parked beside it and the world's physics).
    void (*wake)(GameObject& crate, GameObject& floor, GameObject& cart, PhysicsWorld& physics);
    bool moves; // besides waking, it visibly moves off
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const WakeCase& c, std::ostream* out) {
    *out << c.name;
}

class SleepingCrate : public ::testing::TestWithParam<WakeCase> {};

// A resting dynamic body falls asleep: the simulation stops moving it and stops writing its transform. Anything
// that changes it, or the solid things around it, wakes it.
TEST_P(SleepingCrate, RestsUntilSomethingChangesAndThenWakes) {
    World world(1);
    PhysicsWorld& physics = world.Register<PhysicsWorld>();
    GameObject* floor = Place(world, "Road", {0, -0.5f, 0});
    floor->AddComponent<BoxCollider>(glm::vec3(100, 1, 100));
    GameObject* crate = Place(world, "Crate", {0, 0.6f, 0});
    crate->AddComponent<BoxCollider>(glm::vec3(1.0f));
    auto* body = crate->AddComponent<Rigidbody>();
    GameObject* cart = Place(world, "Cart", {-3, 0.5f, 0});
    cart->AddComponent<BoxCollider>(glm::vec3(1.0f));
    cart->AddComponent<Rigidbody>()->isKinematic = true;

    world.Advance(3.0); // lands, settles, and rests for two seconds
    // The version shows writes to the transform that a position check could miss, such as writing
    // the same pose again.
    uint32_t version = crate->transform().poseVersion();
    glm::vec3 rest = crate->transform().position();
    world.Advance(1.0);
    // An assertion that stops the test, since waking means nothing if the crate never slept.
    ASSERT_EQ(crate->transform().poseVersion(), version) << "asleep: no longer written";
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    EXPECT_NEAR(rest.y, 0.5f, 0.01f);

    GetParam().wake(*crate, *floor, *cart, physics);
    world.Advance(0.5);
    EXPECT_NE(crate->transform().poseVersion(), version) << "awake again";
    if (GetParam().moves) {
        EXPECT_GT(glm::length(crate->transform().position() - rest), 0.2f);
    }
}

// A heavier crate rests at the same height, so that case expects no movement and relies on the
// pose version alone.
const WakeCase kWakeCases[] = {
    {"Pushed",
     [](GameObject& crate, GameObject&, GameObject&, PhysicsWorld&) {
         crate.GetComponent<Rigidbody>()->AddForce({0, 0, 300});
     },
     true},
    {"GivenAVelocity",
     [](GameObject& crate, GameObject&, GameObject&, PhysicsWorld&) {
         crate.GetComponent<Rigidbody>()->SetVelocity({0, 0, 3});
     },
     true},
    {"LiftedByItsTransform",
     [](GameObject& crate, GameObject&, GameObject&, PhysicsWorld&) {
         crate.transform().SetPosition({0, 3, 0});
     },
     true},
    {"MadeHeavier",
     [](GameObject& crate, GameObject&, GameObject&, PhysicsWorld&) { crate.GetComponent<Rigidbody>()->mass = 5.0f; },
     false},
    {"FloorSwitchedOff",
     [](GameObject&, GameObject& floor, GameObject&, PhysicsWorld&) {
         floor.GetComponent<Collider>()->SetEnabled(false);
     },
     true},
    {"FloorLowered",
     [](GameObject&, GameObject& floor, GameObject&, PhysicsWorld&) {
         floor.transform().SetPosition({0, -3, 0});
     },
     true},
    {"CartDrivesIntoIt",
     [](GameObject&, GameObject&, GameObject& cart, PhysicsWorld&) {
         // The cart's near face lands at x = -0.3, 0.2 inside the crate, whose face is at -0.5, so
         // the crate has to be pushed out.
         cart.transform().SetPosition({-0.8f, 0.5f, 0});
     },
     true},
    {"GravityTurns",
     [](GameObject&, GameObject&, GameObject&, PhysicsWorld& physics) {
         // Gravity now points up, and the crate rises about 1.2 in the half second that follows.
         physics.SetGravity({0, 9.81f, 0});
     },
     true},
};

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Ways, SleepingCrate, ::testing::ValuesIn(kWakeCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lr

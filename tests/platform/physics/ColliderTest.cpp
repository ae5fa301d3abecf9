/*
 * Builds small worlds of boxes, spheres, capsules and meshes and checks what the colliders
 * measure, log and report. A test registers PhysicsWorld, creates objects with their components,
 * lets time run where it needs to, then reads transforms, bounds, captured log lines or the events
 * a listener kept. BadShapes runs one test body over a table of shapes with unusable values. Each
 * test makes its own World, so no state passes between them.
 */
#include "platform/physics/Collider.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsLog.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <cmath>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>

namespace lr {
namespace {

using physicstest::PhysicsLog;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void ExpectVec(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Bounds are read straight after AddComponent and no frame is run, so they must be right before
// the first physics step and follow the transform as it stands.
TEST(ColliderTest, WorldBoundsFollowPoseScaleAndShape) {
    World world(1);
    world.Register<PhysicsWorld>();

    GameObject* crate = world.CreateObject("Crate");
    crate->transform().SetPosition({10, 0, 0});
    crate->transform().SetEulerAngles({0, 90, 0});
    crate->transform().SetLocalScale({2, 1, 1});
    Bounds box = crate->AddComponent<BoxCollider>(glm::vec3(1, 2, 4), glm::vec3(0, 1, 0))->bounds();
    ExpectVec(box.center, {10, 1, 0});
    ExpectVec(box.size(), {4, 2, 2}); // 2 x 2 x 4 after scaling, turned a quarter about y

    GameObject* ball = world.CreateObject("Ball");
    ball->transform().SetLocalScale({1, 3, 2});
    // A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5 times 3
    // is 1.5, so 3 across on each axis.
    ExpectVec(ball->AddComponent<SphereCollider>(0.5f)->bounds().size(), {3, 3, 3});

    GameObject* rider = world.CreateObject("Rider");
    ExpectVec(rider->AddComponent<CapsuleCollider>(0.5f, 4.0f, 0)->bounds().size(), {4, 1, 1});

    // Read on a template, which never joins the simulation (a road piece's length).
    GameObject* chunk = world.CreateTemplate("Chunk");
    chunk->transform().SetPosition({0, 0, 100});
    auto* road = chunk->AddComponent<MeshCollider>(std::vector<glm::vec3>{{0, 0, 0}, {2, 0, 0}, {0, 1, 10}},
                                                   std::vector<uint32_t>{0, 1, 2});
    ExpectVec(road->bounds().min(), {0, 0, 100});
    ExpectVec(road->bounds().max(), {2, 1, 110});
    // Copies share the mesh and measure the same.
    GameObject* copy = world.Instantiate(*chunk);
    EXPECT_EQ(copy->GetComponent<MeshCollider>()->mesh(), road->mesh());
    ExpectVec(copy->GetComponent<MeshCollider>()->bounds().size(), {2, 1, 10});
}

struct BadShape {
    const char* name;
    std::function<Collider*(GameObject&)> add;
    const char* line;       // the one log line expected
    glm::vec3 expectedSize; // of its bounds
};

class BadShapes : public ::testing::TestWithParam<BadShape> {};

TEST_P(BadShapes, LogOneLineNamingTheObjectAndStayFinite) {
    const BadShape& c = GetParam();
    World world(1);
    world.Register<PhysicsWorld>();
    auto sink = std::make_shared<CaptureSink>();
    world.log().AddSink(sink);
    GameObject* thing = world.CreateObject("Thing");
    Collider* collider = c.add(*thing);
    // A ball dropped onto it, so the shape is really simulated.
    GameObject* ball = world.CreateObject("Ball");
    ball->transform().SetPosition({0, 1, 0});
    ball->AddComponent<SphereCollider>(0.25f);
    ball->AddComponent<Rigidbody>();

    world.Advance(1.0);

    // Counts every captured line, so a complaint repeated at later steps fails the test. The check
    // for an empty list keeps the failure message from indexing nothing.
    EXPECT_EQ(sink->lines().size(), 1u) << (sink->lines().empty() ? "" : sink->lines()[0]);
    EXPECT_TRUE(sink->Contains(c.line)) << (sink->lines().empty() ? "" : sink->lines()[0]);
    EXPECT_TRUE(Finite(ball->transform().position()));
    ExpectVec(collider->bounds().size(), c.expectedSize);
}

// Replaces a bad length, and reads 0.001 in the expected lines. A box side takes it directly, so
// (0, 1, -2) becomes (0.001, 1, 0.001) with the good axis kept. A radius of 0.001 gives a width of
// 0.002, hence the sizes of 2 * kTiny.
constexpr float kTiny = Collider::kMinimumSize;

// Only the bad part of a shape is replaced: the NaN capsule keeps its height of 2, and the capsule
// with direction 5 keeps radius and height and stands along y, 1 by 3 by 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadShapes,
    ::testing::Values(
        BadShape{"ZeroAndNegativeBox",
                 [](GameObject& o) -> Collider* { return o.AddComponent<BoxCollider>(glm::vec3(0, 1, -2)); },
                 "BoxCollider on Thing: size (0, 1, -2) is not positive on every axis; using 0.001 where it is not",
                 {kTiny, 1, kTiny}},
        BadShape{"NegativeSphere",
                 [](GameObject& o) -> Collider* { return o.AddComponent<SphereCollider>(-1.0f); },
                 "SphereCollider on Thing: radius -1 is not positive; using 0.001",
                 {2 * kTiny, 2 * kTiny, 2 * kTiny}},
        BadShape{"NaNCapsule",
                 [](GameObject& o) -> Collider* { return o.AddComponent<CapsuleCollider>(kNaN, 2.0f); },
                 "CapsuleCollider on Thing: radius nan is not positive",
                 {2 * kTiny, 2, 2 * kTiny}},
        BadShape{"CapsuleOnNoAxis",
                 [](GameObject& o) -> Collider* { return o.AddComponent<CapsuleCollider>(0.5f, 3.0f, 5); },
                 "CapsuleCollider on Thing: direction 5 is not 0, 1 or 2; using 1 (y)",
                 {1, 3, 1}},
        BadShape{"MeshWithAMissingVertex",
                 [](GameObject& o) -> Collider* {
                     // Three vertices allow indices 0 to 2, so 7 spoils the second triangle and
                     // the line counts one. The first still uses all three corners, which span 10
                     // by 10 and are flat in y.
                     return o.AddComponent<MeshCollider>(std::vector<glm::vec3>{{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}},
                                                         std::vector<uint32_t>{0, 2, 1, 0, 7, 1});
                 },
                 "MeshCollider on Thing: 1 triangles refer to missing or non-finite vertices",
                 {10, 0, 10}},
        BadShape{"EmptyMesh",
                 [](GameObject& o) -> Collider* { return o.AddComponent<MeshCollider>(); },
                 "MeshCollider on Thing: it has no mesh; it collides with nothing",
                 {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Bad numbers come in four ways: a transform, a force, a velocity and a mass. The floor's top is
// at y = 0 and the bomb, radius 0.5, has its centre at 0.5, so it starts at rest and a jump
// betrays a value that got through.
TEST(ColliderTest, NonFiniteValuesNeverReachTheSimulation) {
    World world(1);
    world.Register<PhysicsWorld>();
    auto sink = std::make_shared<CaptureSink>();
    world.log().AddSink(sink);
    GameObject* floor = world.CreateObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>(glm::vec3(20, 1, 20));
    GameObject* broken = world.CreateObject("Broken");
    broken->transform().SetPosition({kNaN, 0, 0});
    broken->AddComponent<BoxCollider>();
    GameObject* bomb = world.CreateObject("Bomb");
    bomb->transform().SetPosition({0, 0.5f, 0});
    bomb->AddComponent<SphereCollider>(0.5f);
    auto* body = bomb->AddComponent<Rigidbody>();
    body->mass = 0.0f;

    body->AddForce({kNaN, 0, 0});
    // The infinite velocity has no line of its own in the counts below; the bomb's height is what
    // shows that it was not launched.
    body->SetVelocity({0, std::numeric_limits<float>::infinity(), 0});
    world.Advance(0.5);
    EXPECT_EQ(sink->Count("BoxCollider on Broken: its position, rotation or scale is not finite"), 1);
    EXPECT_EQ(sink->Count("Rigidbody on Bomb: AddForce with a non-finite value is ignored"), 1);
    EXPECT_EQ(sink->Count("Rigidbody on Bomb: mass 0 is not positive; using 0.001"), 1);
    EXPECT_EQ(sink->lines().size(), 3u);
    EXPECT_NEAR(bomb->transform().position().y, 0.5f, 0.02f);

    // A body whose transform goes bad stays put in the simulation, and comes back when the transform does.
    bomb->transform().SetPosition({kNaN, kNaN, kNaN});
    world.Advance(0.5);
    EXPECT_EQ(sink->Count("Rigidbody on Bomb: its position or rotation is not finite"), 1);
    bomb->transform().SetPosition({3, 0.5f, 0});
    world.Advance(0.5);
    // The body must take over the new x = 3 rather than return to x = 0, and velocity left from
    // before would break the tolerance of 1e-4.
    ExpectVec(bomb->transform().position(), {3, 0.5f, 0});
    EXPECT_TRUE(Finite(body->velocity()));
}

// The shield has a collider but no Rigidbody, and belongs to the one on its parent. A contact
// names the collider and object that touched, while its body is the rider's.
TEST(ColliderTest, PartsOfABodyReportContactsAsThemselves) {
    World world(1);
    world.Register<PhysicsWorld>();
    world.clock().SetFixedDeltaTime(static_cast<float>(GameClock::kFrameSeconds));
    GameObject* wall = world.CreateObject("Wall");
    wall->AddComponent<BoxCollider>(glm::vec3(1.0f));
    auto* wallLog = wall->AddComponent<PhysicsLog>();
    GameObject* rider = world.CreateObject("Rider");
    rider->transform().SetPosition({0, 0, -5});
    rider->AddComponent<CapsuleCollider>(0.5f, 2.0f);
    auto* riderBody = rider->AddComponent<Rigidbody>();
    riderBody->isKinematic = true;
    auto* riderLog = rider->AddComponent<PhysicsLog>();
    GameObject* shield = world.CreateObject("Shield", &rider->transform());
    shield->transform().SetLocalPosition({0, 0, 1.5f});
    auto* shieldSphere = shield->AddComponent<SphereCollider>(0.5f);
    auto* shieldLog = shield->AddComponent<PhysicsLog>();

    // The shield's front reaches the wall at step 17, the rider's own capsule at step 27.
    for (int i = 0; i < 30; ++i) {
        // The wall's face is at z = -0.5. The shield's front starts at -5 + 1.5 + 0.5 = -3, so 2.5
        // away, and 2.5 / 0.15 = 16.7 gives step 17. The rider's front starts at -4.5, 4 away, and
        // 4 / 0.15 = 26.7 gives step 27. Moving before Frame lets step n see n moves.
        rider->transform().Translate({0, 0, 0.15f}, Space::World);
        world.Frame();
    }

    ASSERT_EQ(wallLog->Count("contact"), 2);
    EXPECT_EQ(wallLog->events[0].other, "Shield");
    EXPECT_EQ(wallLog->events[0].step, 17);
    EXPECT_EQ(wallLog->events[0].contact.otherCollider, shieldSphere);
    EXPECT_EQ(wallLog->events[0].contact.otherBody, riderBody);
    EXPECT_EQ(wallLog->events[1].other, "Rider");
    EXPECT_EQ(wallLog->events[1].step, 27);
    ASSERT_EQ(shieldLog->Count("contact"), 1);
    EXPECT_EQ(shieldLog->events[0].other, "Wall");
    EXPECT_EQ(shieldLog->events[0].contact.otherBody, nullptr);
    // The shield's contact at step 17 is not passed on to its parent, so the rider hears only its
    // own.
    ASSERT_EQ(riderLog->Count("contact"), 1);
    EXPECT_EQ(riderLog->events[0].step, 27);
}

TEST(ColliderTest, ABodyIsCarriedByTheCollidersOfItsChildren) {
    World world(1);
    world.Register<PhysicsWorld>();
    GameObject* floor = world.CreateObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>(glm::vec3(20, 1, 20));
    GameObject* car = world.CreateObject("Car");
    car->transform().SetPosition({0, 3, 0});
    car->AddComponent<Rigidbody>();
    GameObject* model = world.CreateObject("Model", &car->transform());
    model->transform().SetLocalPosition({0, 1, 0});
    model->AddComponent<BoxCollider>(glm::vec3(1.0f));

    // The box starts with its centre at y = 4 and falls 3.5 to the floor in about 0.84 s, which
    // leaves over a second to settle.
    world.Advance(2.0);
    EXPECT_NEAR(model->transform().position().y, 0.5f, 0.05f); // the child's box rests on the floor
    // The car stays 1 below the model and has no collider of its own, so it ends half a unit under
    // the floor's top.
    EXPECT_NEAR(car->transform().position().y, -0.5f, 0.05f);
}

// Notes the trigger exits its object hears, in a list that outlives the world.
class ExitNotes : public Behaviour {
public:
    // Keeps only the address, so the list must be declared before the world and outlive it.
    explicit ExitNotes(std::vector<std::string>& notes) : _notes(&notes) {}

protected:
    void OnTriggerExit(Collider& other) override {
        _notes->push_back(gameObject().name() + " left " + other.gameObject().name());
    }

private:
    std::vector<std::string>* _notes;
};

TEST(ColliderTest, NoTriggerExitReachesTheGameWhileTheWorldEnds) {
    std::vector<std::string> notes;
    {
        World world(1);
        world.Register<PhysicsWorld>();
        GameObject* zone = world.CreateObject("Zone");
        zone->AddComponent<BoxCollider>(glm::vec3(4.0f))->isTrigger = true;
        zone->AddComponent<ExitNotes>(notes);
        GameObject* coin = world.CreateObject("Coin");
        coin->AddComponent<SphereCollider>(0.5f);
        coin->AddComponent<ExitNotes>(notes);
        GameObject* rider = world.CreateObject("Rider");
        rider->AddComponent<SphereCollider>(0.5f);
        rider->AddComponent<ExitNotes>(notes);
        world.RunFrames(3);

        world.Destroy(coin); // while the world runs, leaving is heard
        // The coin goes in this frame. It has a listener too, but only the zone's note is
        // expected, and the rider, still inside, adds none.
        world.Frame();
        EXPECT_THAT(notes, ::testing::ElementsAre("Zone left Coin"));
        // The rider still overlaps the zone, so there is an exit that the end of the world could
        // send. With the list emptied, a note found later can only come from there.
        notes.clear();
    }
    EXPECT_THAT(notes, ::testing::IsEmpty());
}

} // namespace
} // namespace lr

#include "platform/physics/PhysicsWorld.h"

#include "platform/core/ContactInterest.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsLog.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace lr {
namespace {

using physicstest::PhysicsEvent;
using physicstest::PhysicsLog;

GameObject* Place(World& world, const std::string& name, glm::vec3 position, Transform* parent = nullptr) {
    GameObject* object = world.CreateObject(name, parent);
    object->transform().SetPosition(position);
    return object;
}

// One physics step per frame, so step numbers are frame numbers.
void OneStepPerFrame(World& world) {
    world.clock().SetFixedDeltaTime(static_cast<float>(GameClock::kFrameSeconds));
}

// A trigger box two units wide named "Zone", with a log of what it hears.
PhysicsLog* TriggerZone(World& world, glm::vec3 at = glm::vec3(0.0f)) {
    GameObject* zone = Place(world, "Zone", at);
    zone->AddComponent<BoxCollider>(glm::vec3(2.0f))->isTrigger = true;
    return zone->AddComponent<PhysicsLog>();
}

TEST(PhysicsWorldTest, KinematicBoxAndCapsuleMovedThroughEachOtherTouchOnceOnEachSide) {
    World world(1);
    world.Register<PhysicsWorld>();
    OneStepPerFrame(world);
    GameObject* box = Place(world, "Box", {-3, 0, 0});
    auto* boxCollider = box->AddComponent<BoxCollider>(glm::vec3(1.0f));
    box->AddComponent<Rigidbody>()->isKinematic = true;
    auto* boxLog = box->AddComponent<PhysicsLog>();
    GameObject* capsule = Place(world, "Capsule", {3, 0, 0});
    capsule->AddComponent<CapsuleCollider>(0.5f, 2.0f);
    auto* capsuleBody = capsule->AddComponent<Rigidbody>();
    capsuleBody->isKinematic = true;
    auto* capsuleLog = capsule->AddComponent<PhysicsLog>();

    // Carried by transform like followers, 0.15 a frame each: their gap closes below 1 at step 17, and they are
    // apart again from step 24.
    for (int i = 0; i < 30; ++i) {
        box->transform().Translate({0.15f, 0, 0}, Space::World);
        capsule->transform().Translate({-0.15f, 0, 0}, Space::World);
        world.Frame();
    }

    ASSERT_EQ(boxLog->Count("contact"), 1);
    ASSERT_EQ(capsuleLog->Count("contact"), 1);
    const PhysicsEvent& seenByBox = *boxLog->First("contact");
    const PhysicsEvent& seenByCapsule = *capsuleLog->First("contact");
    EXPECT_EQ(seenByBox.other, "Capsule");
    EXPECT_EQ(seenByCapsule.other, "Box");
    EXPECT_EQ(seenByBox.step, 17);
    EXPECT_EQ(seenByCapsule.step, 17);
    EXPECT_EQ(seenByBox.contact.otherBody, capsuleBody);
    EXPECT_EQ(seenByCapsule.contact.otherCollider, boxCollider);
    ASSERT_FALSE(seenByBox.contact.points.empty());
    // Each side's normal pushes it away from the other; the points lie between the two.
    EXPECT_LT(seenByBox.contact.points[0].normal.x, -0.9f);
    EXPECT_GT(seenByCapsule.contact.points[0].normal.x, 0.9f);
    EXPECT_NEAR(seenByBox.contact.points[0].point.x, 0.0f, 0.3f);
    EXPECT_LT(seenByBox.contact.points[0].separation, 0.0f);
    // Moving at 9 units/s toward each other.
    EXPECT_NEAR(seenByBox.contact.relativeVelocity.x, -18.0f, 0.1f);
}

struct TriggerCase {
    const char* name;
    bool withBody;     // the mover carries a kinematic rigid body
    bool childOfMoved; // the mover's collider sits on a child of the moved object
    bool triggerMoves; // the trigger is moved instead, and the other collider stands still
};

class TriggerCrossing : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerCrossing, EntersAndExitsOnceAtTheRightSteps) {
    const TriggerCase& c = GetParam();
    World world(1);
    world.Register<PhysicsWorld>();
    OneStepPerFrame(world);
    PhysicsLog* zoneLog = TriggerZone(world);
    GameObject* root = Place(world, "Rider", {-5.05f, 0, 0});
    GameObject* holder = c.childOfMoved ? Place(world, "Body", {-5.05f, 0, 0}, &root->transform()) : root;
    holder->AddComponent<SphereCollider>(0.5f);
    if (c.withBody)
        root->AddComponent<Rigidbody>()->isKinematic = true;
    auto* riderLog = holder->AddComponent<PhysicsLog>();
    const std::string riderName = holder->name();

    // The sphere's centre crosses x = -1.5 (first overlap) at step 12 and x = 1.5 (last) at step 22.
    for (int step = 1; step <= 30; ++step) {
        if (c.triggerMoves) {
            zoneLog->transform().SetPosition({5.05f - 0.3f * step, 0, 0});
            root->transform().SetPosition({0, 0, 0});
        } else {
            root->transform().SetPosition({-5.05f + 0.3f * step, 0, 0});
        }
        world.Frame();
    }

    ASSERT_EQ(zoneLog->Count("enter"), 1);
    ASSERT_EQ(zoneLog->Count("exit"), 1);
    EXPECT_EQ(zoneLog->First("enter")->step, 12);
    EXPECT_EQ(zoneLog->First("exit")->step, 22);
    EXPECT_EQ(zoneLog->First("enter")->other, riderName);
    ASSERT_EQ(riderLog->Count("enter"), 1);
    ASSERT_EQ(riderLog->Count("exit"), 1);
    EXPECT_EQ(riderLog->First("enter")->step, 12);
    EXPECT_EQ(riderLog->First("exit")->step, 22);
    EXPECT_EQ(riderLog->First("exit")->other, "Zone");
    EXPECT_EQ(zoneLog->Count("contact") + riderLog->Count("contact"), 0);
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerCrossing,
                         ::testing::Values(TriggerCase{"PlainCollider", false, false, false},
                                           TriggerCase{"KinematicBody", true, false, false},
                                           TriggerCase{"ChildOfKinematicBody", true, true, false},
                                           TriggerCase{"ChildOfPlainObject", false, true, false},
                                           TriggerCase{"TriggerMoves", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Colliders of their own that keep still between jumps: the steps in which nothing moves keep what the last move
// found, and the next move, change of shape or change of scale settles it afresh.
TEST(PhysicsWorldTest, StillCollidersKeepTheirOverlapUntilOneJumpsOrChangesShapeOrScale) {
    World world(1);
    world.Register<PhysicsWorld>();
    OneStepPerFrame(world);
    PhysicsLog* zoneLog = TriggerZone(world);
    GameObject* crate = Place(world, "Crate", {-5, 0, 0});
    auto* crateBox = crate->AddComponent<BoxCollider>(glm::vec3(1.0f));

    for (int step = 1; step <= 40; ++step) {
        if (step == 5)
            crate->transform().SetPosition({0.5f, 0, 0}); // in
        if (step == 12)
            crate->transform().SetPosition({5, 0, 0}); // out
        if (step == 20)
            crateBox->size = glm::vec3(9.0f); // grows into the zone where it stands
        if (step == 28)
            crateBox->size = glm::vec3(1.0f); // and out again
        if (step == 33)
            crate->transform().SetLocalScale(glm::vec3(9.0f)); // scaled up, it reaches in once more
        if (step == 37)
            crate->transform().SetLocalScale(glm::vec3(1.0f));
        world.Frame();
    }
    std::vector<std::pair<int64_t, std::string>> seen; // (step, event) as the zone heard them
    for (const PhysicsEvent& event : zoneLog->events)
        seen.emplace_back(event.step, event.kind);
    const std::vector<std::pair<int64_t, std::string>> expected = {{5, "enter"}, {12, "exit"},  {20, "enter"},
                                                                   {28, "exit"}, {33, "enter"}, {37, "exit"}};
    EXPECT_EQ(seen, expected);
}

enum class Leave { DisableCollider, DeactivateObject, DestroyObject };

class LeavingATrigger : public ::testing::TestWithParam<Leave> {};

TEST_P(LeavingATrigger, SendsOneExitAndNothingMore) {
    World world(1);
    world.Register<PhysicsWorld>();
    OneStepPerFrame(world);
    PhysicsLog* zoneLog = TriggerZone(world);
    GameObject* coin = Place(world, "Coin", {0.2f, 0, 0});
    auto* coinCollider = coin->AddComponent<SphereCollider>(0.5f);
    auto* coinLog = coin->AddComponent<PhysicsLog>();
    world.RunFrames(2);
    ASSERT_EQ(zoneLog->Count("enter"), 1);

    switch (GetParam()) {
    case Leave::DisableCollider:
        coinCollider->SetEnabled(false);
        break;
    case Leave::DeactivateObject:
        coin->SetActive(false);
        break;
    case Leave::DestroyObject:
        world.Destroy(coin);
        break;
    }
    world.RunFrames(1);
    // Disabled or switched off: told at the next step. Destroyed: told as it goes, at the end of that frame.
    EXPECT_EQ(zoneLog->Count("exit"), 1);
    EXPECT_EQ(zoneLog->events.back().step, 3);
    world.RunFrames(5);
    EXPECT_EQ(zoneLog->Count("exit"), 1);
    EXPECT_EQ(zoneLog->Count("enter"), 1);

    if (GetParam() == Leave::DisableCollider) {
        // Its own object is still active, so it hears of it too; switched back on inside, it enters again.
        EXPECT_EQ(coinLog->Count("exit"), 1);
        coinCollider->SetEnabled(true);
        world.RunFrames(1);
        EXPECT_EQ(zoneLog->Count("enter"), 2);
        EXPECT_EQ(coinLog->Count("enter"), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingATrigger,
                         ::testing::Values(Leave::DisableCollider, Leave::DeactivateObject, Leave::DestroyObject));

// A zone that switches its own collider off on the first entry, as a pickup does.
class OneShotZone : public PhysicsLog {
protected:
    void OnTriggerEnter(Collider& other) override {
        PhysicsLog::OnTriggerEnter(other);
        gameObject().GetComponent<Collider>()->SetEnabled(false);
    }
};

TEST(PhysicsWorldTest, AColliderSwitchedOffByACallbackGetsNoFurtherEventsThatStep) {
    World world(1);
    world.Register<PhysicsWorld>();
    OneStepPerFrame(world);
    GameObject* pickup = Place(world, "Heal", {0, 0, 0});
    pickup->AddComponent<BoxCollider>(glm::vec3(1.0f))->isTrigger = true;
    auto* pickupLog = pickup->AddComponent<OneShotZone>();
    GameObject* rider = Place(world, "Rider", {0.3f, 0, 0});
    rider->AddComponent<SphereCollider>(0.5f);
    auto* riderLog = rider->AddComponent<PhysicsLog>();
    GameObject* shield = Place(world, "Shield", {-0.3f, 0, 0});
    shield->AddComponent<SphereCollider>(0.5f);
    auto* shieldLog = shield->AddComponent<PhysicsLog>();

    world.RunFrames(5);

    // Both entered in the same step; only the first is delivered, and only that one gets its exit.
    EXPECT_EQ(pickupLog->Count("enter"), 1);
    EXPECT_EQ(pickupLog->Count("exit"), 1);
    EXPECT_EQ(riderLog->Count("enter") + shieldLog->Count("enter"), 1);
    EXPECT_EQ(riderLog->Count("exit") + shieldLog->Count("exit"), 1);
}

enum class Off { Collider, Object };

class SwitchedOffCollider : public ::testing::TestWithParam<Off> {};

TEST_P(SwitchedOffCollider, MakesNoContactsUntilSwitchedBackOn) {
    World world(1);
    world.Register<PhysicsWorld>();
    OneStepPerFrame(world);
    GameObject* car = Place(world, "Car", {0, 0, 0});
    auto* carCollider = car->AddComponent<BoxCollider>(glm::vec3(1.0f));
    car->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* rider = Place(world, "Rider", {-3, 0, 0});
    rider->AddComponent<SphereCollider>(0.5f);
    rider->AddComponent<Rigidbody>()->isKinematic = true;
    auto* riderLog = rider->AddComponent<PhysicsLog>();
    auto setOn = [&](bool on) {
        if (GetParam() == Off::Collider)
            carCollider->SetEnabled(on);
        if (GetParam() == Off::Object)
            car->SetActive(on);
    };

    setOn(false);
    for (int i = 0; i < 10; ++i) {
        rider->transform().Translate({0.3f, 0, 0}, Space::World);
        world.Frame();
    }
    EXPECT_EQ(riderLog->Count("contact"), 0); // the rider now sits inside the car
    setOn(true);
    world.RunFrames(3);
    EXPECT_EQ(riderLog->Count("contact"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, SwitchedOffCollider, ::testing::Values(Off::Collider, Off::Object));

// Behaviours that hear one kind of physics event each.
class HearsContacts : public Behaviour {
public:
    int heard = 0;

protected:
    void OnContactEnter(const Contact&) override { ++heard; }
};
// Marks a rider.
class RiderMark : public Component {};
// Hears contacts with riders and with shields only.
class HearsContactsOfRiders : public HearsContacts {
protected:
    ContactInterest ContactsHeard() const override { return ContactInterest::Carrying<RiderMark>().OrTagged("Shield"); }
};
class HearsTriggers : public Behaviour {
public:
    int heard = 0;

protected:
    void OnTriggerEnter(Collider&) override { ++heard; }
};

enum class Thing { KinematicBox, RiderBox, ShieldBox, DynamicBall, FrozenBall, MeshRoad, Trigger };
enum class Ear { Deaf, Contacts, ContactsOfRiders, Triggers };

struct FilterCase {
    const char* name;
    Thing a;
    Ear aHears;
    Thing b;
    Ear bHears;
    bool kept;        // the pair reaches the simulation
    int heardByA = 0; // events the listening side hears, the same with every pair kept
    int heardByB = 0;
};
void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << c.name;
}

class PairsTested : public ::testing::TestWithParam<std::tuple<FilterCase, bool>> {};

TEST_P(PairsTested, AreThoseSomethingReadsAndWhatIsHeardIsTheSameWithEveryPair) {
    const auto& [c, keepEveryPair] = GetParam();
    World world(1);
    PhysicsWorld& physics = world.Register<PhysicsWorld>();
    OneStepPerFrame(world);
    physics.SetKeepEveryPair(keepEveryPair);
    auto make = [&](const char* name, Thing thing, Ear ear, glm::vec3 at) {
        GameObject* object = Place(world, name, at);
        switch (thing) {
        case Thing::KinematicBox:
        case Thing::RiderBox:
        case Thing::ShieldBox:
            object->AddComponent<BoxCollider>(glm::vec3(1.0f));
            object->AddComponent<Rigidbody>()->isKinematic = true;
            if (thing == Thing::RiderBox)
                object->AddComponent<RiderMark>();
            if (thing == Thing::ShieldBox)
                object->SetTag("Shield");
            break;
        case Thing::DynamicBall:
            object->AddComponent<SphereCollider>(0.5f);
            object->AddComponent<Rigidbody>();
            break;
        case Thing::FrozenBall:
            object->AddComponent<SphereCollider>(0.5f);
            object->AddComponent<Rigidbody>()->constraints = Freeze::All;
            break;
        case Thing::MeshRoad:
            object->AddComponent<MeshCollider>(
                std::vector<glm::vec3>{{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}},
                std::vector<uint32_t>{0, 2, 1, 0, 3, 2});
            break;
        case Thing::Trigger:
            object->AddComponent<BoxCollider>(glm::vec3(3.0f))->isTrigger = true;
            break;
        }
        if (ear == Ear::Contacts)
            return static_cast<int*>(&object->AddComponent<HearsContacts>()->heard);
        if (ear == Ear::ContactsOfRiders)
            return static_cast<int*>(&object->AddComponent<HearsContactsOfRiders>()->heard);
        if (ear == Ear::Triggers)
            return static_cast<int*>(&object->AddComponent<HearsTriggers>()->heard);
        return static_cast<int*>(nullptr);
    };
    // The first sits a little into the second (a box's or ball's lower half is below the road's top).
    int* heardByA = make("A", c.a, c.aHears, {0, 0.45f, 0});
    int* heardByB = make("B", c.b, c.bHears, {0.3f, 0, 0});
    world.RunFrames(10);

    EXPECT_EQ(physics.pairCount(), keepEveryPair || c.kept ? 1 : 0);
    EXPECT_EQ(heardByA ? *heardByA : 0, c.heardByA);
    EXPECT_EQ(heardByB ? *heardByB : 0, c.heardByB);
    if (c.a == Thing::DynamicBall && c.b == Thing::MeshRoad) {
        EXPECT_NEAR(world.FindObject("A")->transform().position().y, 0.5f, 0.02f) << "rests on the road";
    }
}

const FilterCase kFilterCases[] = {
    {"QuietKinematicBoxOnTheRoad", Thing::KinematicBox, Ear::Deaf, Thing::MeshRoad, Ear::Deaf, false},
    {"KinematicBoxThatHearsContactsOnTheRoad", Thing::KinematicBox, Ear::Contacts, Thing::MeshRoad, Ear::Deaf, true, 1},
    {"KinematicBoxOnARoadThatHearsContacts", Thing::KinematicBox, Ear::Deaf, Thing::MeshRoad, Ear::Contacts, true, 0,
     1},
    {"KinematicBoxThatHearsOnlyTriggersOnTheRoad", Thing::KinematicBox, Ear::Triggers, Thing::MeshRoad, Ear::Deaf,
     false},
    {"QuietDynamicBallOnTheRoad", Thing::DynamicBall, Ear::Deaf, Thing::MeshRoad, Ear::Deaf, true},
    {"KinematicBoxThatHearsContactsOfRidersOnTheRoad", Thing::KinematicBox, Ear::ContactsOfRiders, Thing::MeshRoad,
     Ear::Deaf, false},
    {"QuietFrozenBallOnTheRoad", Thing::FrozenBall, Ear::Deaf, Thing::MeshRoad, Ear::Deaf, false},
    {"TwoQuietKinematicBoxes", Thing::KinematicBox, Ear::Deaf, Thing::KinematicBox, Ear::Deaf, false},
    {"KinematicBoxThatHearsContactsOfRidersAgainstAQuietOne", Thing::KinematicBox, Ear::ContactsOfRiders,
     Thing::KinematicBox, Ear::Deaf, false},
    {"KinematicBoxThatHearsContactsOfRidersAgainstARider", Thing::KinematicBox, Ear::ContactsOfRiders, Thing::RiderBox,
     Ear::Deaf, true, 1},
    {"KinematicBoxThatHearsContactsOfRidersAgainstAShield", Thing::KinematicBox, Ear::ContactsOfRiders,
     Thing::ShieldBox, Ear::Deaf, true, 1},
    {"RiderAgainstAKinematicBoxThatHearsContactsOfRiders", Thing::RiderBox, Ear::Deaf, Thing::KinematicBox,
     Ear::ContactsOfRiders, true, 0, 1},
    {"TwoBoxesThatHearContactsOfRiders", Thing::KinematicBox, Ear::ContactsOfRiders, Thing::KinematicBox,
     Ear::ContactsOfRiders, false},
    {"DynamicBallAgainstAKinematicBoxThatHearsContactsOfRiders", Thing::DynamicBall, Ear::Deaf, Thing::KinematicBox,
     Ear::ContactsOfRiders, true},
    {"KinematicBoxThatHearsContactsAgainstAQuietOne", Thing::KinematicBox, Ear::Contacts, Thing::KinematicBox,
     Ear::Deaf, true, 1},
    {"QuietTriggerAroundAQuietKinematicBox", Thing::KinematicBox, Ear::Deaf, Thing::Trigger, Ear::Deaf, false},
    {"TriggerThatHearsAroundAQuietKinematicBox", Thing::KinematicBox, Ear::Deaf, Thing::Trigger, Ear::Triggers, true, 0,
     1},
    {"QuietTriggerAroundAKinematicBoxThatHearsTriggers", Thing::KinematicBox, Ear::Triggers, Thing::Trigger, Ear::Deaf,
     true, 1},
    {"TriggerThatHearsOnTheRoad", Thing::Trigger, Ear::Triggers, Thing::MeshRoad, Ear::Deaf, true, 1},
    {"QuietTriggerAroundADynamicBall", Thing::DynamicBall, Ear::Deaf, Thing::Trigger, Ear::Deaf, false},
};

INSTANTIATE_TEST_SUITE_P(Pairs, PairsTested, ::testing::Combine(::testing::ValuesIn(kFilterCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_EveryPairKept" : "");
                         });

// Records where the ball was after each physics step, as the physics left it.
class BallWatch : public Behaviour {
public:
    std::vector<glm::vec3> positions; // by step, from step 1
    const Transform* ball = nullptr;

protected:
    void OnFrame() override {
        auto& physics = world().System<PhysicsWorld>();
        positions.resize(static_cast<size_t>(physics.stepCount()), ball->position());
    }
};

// A dynamic body that the simulation moves into a trigger enters it in that very step: falling, or knocked
// there by a kinematic body within one step.
class MovedBySimulation : public ::testing::TestWithParam<bool> {};

TEST_P(MovedBySimulation, EntersATriggerInTheStepItReachesIt) {
    bool rammed = GetParam();
    World world(1);
    world.Register<PhysicsWorld>();
    OneStepPerFrame(world);
    // Falling: the zone's top is at y = 1. Rammed: its left face is at x = 0.7, a hair from the resting ball.
    PhysicsLog* zoneLog = TriggerZone(world, rammed ? glm::vec3(1.7f, 0, 0) : glm::vec3(0, 0, 0));
    GameObject* ball = Place(world, "Bomb", rammed ? glm::vec3(0, 0, 0) : glm::vec3(0, 4, 0));
    ball->AddComponent<SphereCollider>(0.5f);
    ball->AddComponent<Rigidbody>()->useGravity = !rammed;
    GameObject* ram = Place(world, "Car", {-3, 0, 0});
    ram->AddComponent<BoxCollider>(glm::vec3(1.0f));
    ram->AddComponent<Rigidbody>()->isKinematic = true;
    auto* watch = Place(world, "Watch", {50, 0, 0})->AddComponent<BallWatch>();
    watch->ball = &ball->transform();
    auto inside = [&](glm::vec3 at) { return rammed ? at.x > 0.2f : at.y < 1.5f; };

    for (int i = 0; i < 60; ++i) {
        if (rammed && i >= 10)
            ram->transform().Translate({0.5f, 0, 0}, Space::World);
        world.Frame();
    }

    std::vector<int64_t> entered;
    for (const PhysicsEvent& event : zoneLog->events) {
        if (event.kind == "enter" && event.other == "Bomb")
            entered.push_back(event.step);
    }
    ASSERT_EQ(entered.size(), 1u);
    size_t step = static_cast<size_t>(entered[0]);
    ASSERT_GE(step, 2u);
    EXPECT_TRUE(inside(watch->positions[step - 1]));
    EXPECT_FALSE(inside(watch->positions[step - 2]));
}

INSTANTIATE_TEST_SUITE_P(Ways, MovedBySimulation, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Rammed" : "Falling"; });

// A ramp rising from y = 0 at z = -5 to y = 4 at z = 5, 10 wide: its box spans all of that, its surface does not.
std::vector<glm::vec3> RampVertices() {
    return {{-5, 0, -5}, {5, 0, -5}, {5, 4, 5}, {-5, 4, 5}};
}
const std::vector<uint32_t> kRampTriangles{0, 2, 1, 0, 3, 2};

struct RampCase {
    const char* name;
    bool rampIsTheTrigger; // else a small trigger box meets the ramp
    glm::vec3 at;          // the other collider's centre; the surface is at y = 2 + 0.4 z
    bool entered;
};
void PrintTo(const RampCase& c, std::ostream* out) {
    *out << c.name;
}

class TriggerOnARamp : public ::testing::TestWithParam<RampCase> {};

TEST_P(TriggerOnARamp, EntersWhereTheSurfaceIsMetNotWhereOnlyTheBoxesMeet) {
    const RampCase& c = GetParam();
    World world(1);
    world.Register<PhysicsWorld>();
    OneStepPerFrame(world);
    GameObject* ramp = Place(world, "Ramp", {0, 0, 0});
    ramp->AddComponent<MeshCollider>(RampVertices(), kRampTriangles)->isTrigger = c.rampIsTheTrigger;
    GameObject* other = Place(world, "Other", c.at);
    if (c.rampIsTheTrigger) {
        other->AddComponent<SphereCollider>(0.5f);
        other->AddComponent<Rigidbody>()->isKinematic = true;
    } else {
        other->AddComponent<BoxCollider>(glm::vec3(1.0f))->isTrigger = true;
    }
    auto* log = other->AddComponent<PhysicsLog>();
    world.RunFrames(3);
    EXPECT_EQ(log->Count("enter"), c.entered ? 1 : 0);
}

const RampCase kRampCases[] = {
    {"BoxThroughTheSurface", false, {0, 2.2f, 0}, true},
    {"BoxJustAboveTheSurface", false, {0, 2.9f, 0}, false},
    {"BoxUnderTheSurfaceInsideTheBoxOfTheRamp", false, {0, 0.6f, 3}, false},
    {"BoxTouchingTheLowEdge", false, {0, 0.4f, -5}, true},
    {"BallThroughARampTrigger", true, {2, 3.3f, 3}, true},
    {"BallJustAboveARampTrigger", true, {2, 1.0f, -4}, false},
    {"BallBelowARampTrigger", true, {2, 0.5f, 4}, false},
};

INSTANTIATE_TEST_SUITE_P(Places, TriggerOnARamp, ::testing::ValuesIn(kRampCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where every crate ended up, after four piles of them (four islands of touching bodies) are knocked about on a
// mesh road by kinematic carts while quiet kinematic cars drive past over the road (pairs that nothing reads).
std::vector<glm::vec3> KnockedCrates(bool keepEveryPair) {
    World world(1);
    PhysicsWorld& physics = world.Register<PhysicsWorld>();
    physics.SetKeepEveryPair(keepEveryPair);
    Place(world, "Road", {0, 0, 0})
        ->AddComponent<MeshCollider>(std::vector<glm::vec3>{{-30, 0, -30}, {30, 0, -30}, {30, 0, 30}, {-30, 0, 30}},
                                     std::vector<uint32_t>{0, 2, 1, 0, 3, 2});
    std::vector<GameObject*> crates, carts;
    for (int pile = 0; pile < 4; ++pile) {
        float z = -9.0f + 6.0f * float(pile);
        for (int i = 0; i < 9; ++i) {
            GameObject* crate = Place(world, "Crate", {float(i % 3) * 1.1f, 0.5f + float(i / 3) * 1.05f, z});
            crate->AddComponent<BoxCollider>(glm::vec3(1.0f));
            crate->AddComponent<Rigidbody>();
            crates.push_back(crate);
        }
        GameObject* cart = Place(world, "Cart", {-6.0f - float(pile), 0.6f, z + 0.3f});
        cart->AddComponent<BoxCollider>(glm::vec3(1.2f));
        cart->AddComponent<Rigidbody>()->isKinematic = true;
        carts.push_back(cart);
    }
    std::vector<GameObject*> cars;
    for (int i = 0; i < 6; ++i) {
        GameObject* car = Place(world, "Car", {-20.0f + 7.0f * float(i), 0.6f, 18});
        car->AddComponent<BoxCollider>(glm::vec3(1.8f, 1.4f, 4.0f));
        car->AddComponent<Rigidbody>()->isKinematic = true;
        cars.push_back(car);
    }
    for (int frame = 0; frame < 240; ++frame) {
        for (GameObject* cart : carts)
            cart->transform().Translate({0.1f, 0, 0}, Space::World);
        for (size_t i = 0; i < cars.size(); ++i)
            cars[i]->transform().Translate({0, 0, i % 2 ? 0.3f : -0.3f}, Space::World);
        world.Frame();
    }
    std::vector<glm::vec3> at;
    for (GameObject* crate : crates)
        at.push_back(crate->transform().position());
    return at;
}

// The solver's result depends on the order it meets the contacts in; that order is the physics' own, so pairs
// that nothing reads, kept or left out, never nudge the bodies that do touch.
TEST(PhysicsWorldTest, DynamicBodiesMoveExactlyTheSameWhetherOrNotIdlePairsAreTested) {
    std::vector<glm::vec3> filtered = KnockedCrates(false);
    std::vector<glm::vec3> everyPair = KnockedCrates(true);
    EXPECT_GT(glm::length(filtered[0] - glm::vec3(0, 0.5f, 0)), 1.0f) << "the pile was knocked about";
    EXPECT_EQ(filtered, everyPair);
}

TEST(PhysicsWorldTest, StepsOnlyAsGameTimeAccumulates) {
    World world(1);
    world.Register<PhysicsWorld>();
    GameObject* ball = Place(world, "Ball", {0, 10, 0});
    ball->AddComponent<SphereCollider>(0.5f);
    ball->AddComponent<Rigidbody>();
    PhysicsWorld& physics = world.System<PhysicsWorld>();

    world.clock().SetTimeScale(0.0f);
    world.RunFrames(30);
    EXPECT_EQ(physics.stepCount(), 0);
    EXPECT_EQ(ball->transform().position().y, 10.0f);

    world.clock().SetTimeScale(1.0f);
    world.RunFrames(60); // one second: 50 steps of 0.02 s
    EXPECT_EQ(physics.stepCount(), 50);
    EXPECT_NEAR(ball->transform().position().y, 10.0f - 0.5f * 9.81f, 0.15f);
}

TEST(PhysicsWorldTest, RaycastFindsTheNearestSolidColliderAndSkipsTriggers) {
    World world(1);
    world.Register<PhysicsWorld>();
    GameObject* floor = Place(world, "Floor", {0, -0.5f, 0});
    auto* floorCollider = floor->AddComponent<BoxCollider>(glm::vec3(20, 1, 20));
    Place(world, "Zone", {0, 2, 0})->AddComponent<BoxCollider>(glm::vec3(2.0f))->isTrigger = true;
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    physics.FixedStep(0.02f);

    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, &hit));
    EXPECT_EQ(hit.collider, floorCollider);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, 1, 0}, 10.0f, &hit));
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 4.0f, &hit));
}

} // namespace
} // namespace lr

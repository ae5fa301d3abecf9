/*
 * Runs followers along straight paths for a set number of frames and compares position, heading
 * and arrival counts with worked distances. At 60 frames per game second, a speed of 20 moves a
 * follower a third of a unit per frame, and percent is the distance covered divided by the path's
 * length. Setting fields has effect at the next step, while SetPercent and Restart place the
 * object at once. The fixture counts arrivals at either end over the followers it makes, so tests
 * with several followers share those counts.
 */
#include "platform/spline/SplineFollower.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"
#include "platform/spline/SplineSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lr {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Moves its object sideways every frame, the way the rider steers across the road.
class Steer : public Behaviour {
public:
    // World units per frame, not scaled by time: 60 frames add 30 to x.
    float step = 0.5f;

protected:
    void OnFrame() override { transform().Translate({step, 0, 0}, Space::World); }
};

class SplineFollowerTest : public ::testing::Test {
protected:
    SplineFollowerTest() {
        world.Register<SplineSystem>();
        world.log().AddSink(log);
    }

    // A straight path of `length` units along the path object's local +z.
    SplinePath* MakePath(float length = 100.0f, glm::vec3 position = {}, glm::vec3 euler = {}) {
        GameObject* object = world.CreateObject("Road");
        object->transform().SetPosition(position);
        object->transform().SetEulerAngles(euler);
        return object->AddComponent<SplinePath>(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, length}});
    }

    // Both connections are owned by the follower itself, so they end with it and a copy of the
    // follower gets its own. They add to the fixture's shared counters.
    SplineFollower* MakeFollower(SplinePath* path, float speed, const std::string& name = "Rider") {
        auto* follower = world.CreateObject(name)->AddComponent<SplineFollower>();
        follower->spline = path;
        follower->followSpeed = speed;
        follower->onEndReached.Connect(*follower, [this](SplineFollower&) { ++ends; });
        follower->onBeginningReached.Connect(*follower, [this](SplineFollower&) { ++beginnings; });
        return follower;
    }

    World world{1};
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    int ends = 0;
    int beginnings = 0;
};

// After 299 frames the follower has covered 299 / 3 = 99.67 of 100 units, so the arrival falls
// exactly on frame 300.
TEST_F(SplineFollowerTest, ReachesTheEndOfAHundredUnitsAtTwentyPerSecondInFiveSecondsAndReportsItOnce) {
    SplineFollower* follower = MakeFollower(MakePath(), 20.0f);
    world.RunFrames(299);
    EXPECT_EQ(ends, 0);
    EXPECT_NEAR(follower->percent(), 299.0 / 300.0, 1e-5);
    world.RunFrames(1); // 300 frames: 5 game seconds
    EXPECT_EQ(ends, 1);
    EXPECT_DOUBLE_EQ(follower->percent(), 1.0);
    ExpectNear(follower->transform().position(), {0, 0, 100});
    world.RunFrames(120); // resting at the end is not a new arrival
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(beginnings, 0);
}

// `start` and `percent` are fractions of the path from 0 to 1; `ends` and `beginnings` are the
// arrivals expected at either end during the run.
struct WrapCase {
    const char* name;
    SplineFollower::WrapMode wrap;
    SplineFollower::Direction direction;
    float speed;
    double start;
    int frames;
    double percent;
    int ends;
    int beginnings;
    SplineFollower::Direction directionAfter;
};

TEST_F(SplineFollowerTest, WrapModesAndDirectionsAtThePathEnds) {
    using W = SplineFollower::WrapMode;
    using D = SplineFollower::Direction;
    // At speed 30, 240 frames cover 120 units of a 100-unit path. Loop carries the extra 20 over
    // to 0.2, or to 0.8 when going backward, while PingPong turns and comes back to 0.8. With 480
    // frames, 240 units reach the end, return to the start and go 40 forward again, giving 0.4
    // with one arrival at each end. The negative speed runs 110 units, and the 10 too many neither
    // pass the start nor count again.
    const std::vector<WrapCase> cases = {
        {"BackwardStops", W::Default, D::Backward, 20, 1.0, 300, 0.0, 0, 1, D::Backward},
        {"NegativeSpeedRidesBackward", W::Default, D::Forward, -20, 1.0, 330, 0.0, 0, 1, D::Forward},
        {"LoopWraps", W::Loop, D::Forward, 30, 0.0, 240, 0.2, 1, 0, D::Forward},
        {"LoopWrapsBackward", W::Loop, D::Backward, 30, 1.0, 240, 0.8, 0, 1, D::Backward},
        {"PingPongTurns", W::PingPong, D::Forward, 30, 0.0, 240, 0.8, 1, 0, D::Backward},
        {"PingPongTurnsTwice", W::PingPong, D::Forward, 30, 0.0, 480, 0.4, 1, 1, D::Forward},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's counters, so each one starts them from zero.
        ends = beginnings = 0;
        SplineFollower* follower = MakeFollower(MakePath(), c.speed, c.name);
        follower->wrapMode = c.wrap;
        follower->direction = c.direction;
        follower->startPosition = c.start;
        world.RunFrames(c.frames);
        EXPECT_NEAR(follower->percent(), c.percent, 1e-4);
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(beginnings, c.beginnings);
        // PingPong writes its turn back into the public field; a negative speed travels backward
        // and leaves the field as it was set.
        EXPECT_EQ(follower->direction, c.directionAfter);
        // The object faces the way it travels (or travelled last).
        float heading = follower->velocity() >= 0.0f ? 1.0f : -1.0f;
        ExpectNear(follower->transform().forward(), {0, 0, heading});
        world.Destroy(&follower->gameObject());
    }
}

// Being placed on the end isn't an arrival in itself: the next step reports it, once, and a later
// placement makes a new report possible.
TEST_F(SplineFollowerTest, PlacingAtTheEndStartsANewArrival) {
    SplineFollower* follower = MakeFollower(MakePath(), 20.0f);
    follower->Restart(1.0); // e.g. an enemy put exactly at the end of its path
    ExpectNear(follower->transform().position(), {0, 0, 100});
    world.RunFrames(1);
    EXPECT_EQ(ends, 1);
    world.RunFrames(10);
    EXPECT_EQ(ends, 1);
    // One unit is left, which takes three steps of a third; the fourth leaves room for rounding.
    follower->SetPercent(0.99, true, true); // the flags are accepted and change nothing
    world.RunFrames(4);
    EXPECT_EQ(ends, 2);
}

TEST_F(SplineFollowerTest, AHandlerCanHandTheFollowerOverToTheNextPath) {
    SplinePath* first = MakePath(100.0f);
    // Starts at z = 100, where the first path ends, so percent 0 here and percent 1 there are the
    // same place.
    SplinePath* second = MakePath(100.0f, {0, 0, 100});
    SplineFollower* follower = MakeFollower(first, 20.0f);
    bool placeAtOnce = false;
    // Connected in addition to the fixture's counting handler, so `ends` still goes up when the
    // path is changed.
    follower->onEndReached.Connect(*follower, [&](SplineFollower&) {
        follower->spline = second;
        if (placeAtOnce)
            follower->SetPercent(0.0);
    });

    // Rebinding alone: the object stays where it arrived until it is placed on the new path.
    world.RunFrames(300);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(follower->spline.get(), second);
    ExpectNear(follower->transform().position(), {0, 0, 100});
    follower->SetPercent(0.0); // what the game does at the end of that frame
    ExpectNear(follower->transform().position(), {0, 0, 100});
    // 150 frames are 50 units, from z = 100 to 150.
    world.RunFrames(150);
    ExpectNear(follower->transform().position(), {0, 0, 150});

    // Placing inside the handler: the follower goes on along the new path from the next frame.
    placeAtOnce = true;
    follower->spline = first;
    // Half of the first path is left, 50 units, so the next 150 frames end exactly on the arrival.
    // The handler's SetPercent(0.0) must then stand as the final word for that frame, with no
    // distance from the old path added.
    follower->SetPercent(0.5);
    world.RunFrames(150);
    EXPECT_EQ(ends, 2);
    EXPECT_DOUBLE_EQ(follower->percent(), 0.0);
    world.RunFrames(150);
    EXPECT_NEAR(follower->percent(), 0.5, 1e-4);
    ExpectNear(follower->transform().position(), {0, 0, 150});
}

TEST_F(SplineFollowerTest, MotionOffsetShiftsSidewaysAndUpInThePathsFrame) {
    struct Case {
        const char* name;
        glm::vec3 euler;
        glm::vec3 expected; // after 1 s at 10 units/s with offset (2, 1)
        glm::vec3 forward;
    };
    // The quarter turn about y takes the path's +z to world +x and its +x to world -z. Ten units
    // along with offset (2, 1) thus become (10, 1, -2) instead of (2, 1, 10).
    const std::vector<Case> cases = {
        {"Straight", {0, 0, 0}, {2, 1, 10}, {0, 0, 1}},
        {"TurnedQuarter", {0, 90, 0}, {10, 1, -2}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineFollower* follower = MakeFollower(MakePath(100.0f, {}, c.euler), 10.0f, c.name);
        follower->motionOffset = {2.0f, 1.0f};
        world.RunFrames(60);
        ExpectNear(follower->transform().position(), c.expected);
        ExpectNear(follower->transform().forward(), c.forward);
        world.Destroy(&follower->gameObject());
    }

    // A rotation offset turns the object in its own axes after it faces along the path.
    SplineFollower* follower = MakeFollower(MakePath(), 10.0f, "Turned");
    follower->rotationOffset = {0, 90, 0};
    world.RunFrames(1);
    ExpectNear(follower->transform().forward(), {1, 0, 0});
    // A new offset takes effect at the next step, and so does going back to none.
    follower->rotationOffset = {0, -90, 0};
    world.RunFrames(1);
    ExpectNear(follower->transform().forward(), {-1, 0, 0});
    follower->rotationOffset = glm::vec3(0.0f);
    world.RunFrames(1);
    ExpectNear(follower->transform().forward(), {0, 0, 1});
    follower->rotationOffset = {0, 90, 0};
    world.RunFrames(1);
    ExpectNear(follower->transform().forward(), {1, 0, 0});
    // With rotation no longer applied, the identity set by hand stays although the 90-degree
    // offset is still in place.
    follower->applyRotation = false;
    follower->transform().SetRotation(glm::quat(1, 0, 0, 0));
    world.RunFrames(1);
    ExpectNear(follower->transform().forward(), {0, 0, 1});
}

TEST_F(SplineFollowerTest, TimeScaleZeroAndDisablingFreezeTheFollower) {
    SplineFollower* follower = MakeFollower(MakePath(), 20.0f);
    world.RunFrames(60);
    double before = follower->percent();
    world.clock().SetTimeScale(0.0f);
    // At normal time scale these 600 frames would cover 200 units, twice the path, so an unchanged
    // percent and no arrival show that time stood still.
    world.RunFrames(600);
    EXPECT_DOUBLE_EQ(follower->percent(), before);
    EXPECT_EQ(ends, 0);
    world.clock().SetTimeScale(1.0f);
    follower->SetEnabled(false);
    world.RunFrames(60);
    EXPECT_DOUBLE_EQ(follower->percent(), before);
    follower->SetEnabled(true);
    world.RunFrames(60);
    // Another 60 frames add 20 units, or 0.2. The frames spent disabled are not made up for.
    EXPECT_NEAR(follower->percent(), before + 0.2, 1e-5);
}

TEST_F(SplineFollowerTest, AxisFlagsLeaveWorldXToTheRider) {
    SplineFollower* follower = MakeFollower(MakePath(), 20.0f);
    follower->applyPositionX = false;
    follower->motionOffset = {3.0f, 0.0f}; // its sideways part lands on world x, which is not applied
    follower->transform().SetPosition({5, 0, 0});
    follower->gameObject().AddComponent<Steer>();
    world.RunFrames(60);
    // x is the 5 set by hand plus Steer's 30; a follower that wrote x would pull it back to its
    // offset of 3. z comes from the path: one second at 20.
    ExpectNear(follower->transform().position(), {5 + 60 * 0.5f, 0, 20});
}

// The object stands 3 units beside the path at z = 37, so the nearest point is 37 of 100 units
// along, and the object is moved onto it.
TEST_F(SplineFollowerTest, AutomaticStartPositionSnapsToTheNearestPointOfThePath) {
    auto* follower = world.CreateObject("Car")->AddComponent<SplineFollower>();
    follower->transform().SetPosition({3, 0, 37});
    follower->autoStartPosition = true;
    follower->startPosition = 0.9; // ignored while the automatic start is on
    follower->spline = MakePath();
    world.RunFrames(1);
    EXPECT_NEAR(follower->percent(), 0.37, 1e-4);
    ExpectNear(follower->transform().position(), {0, 0, 37});
}

TEST_F(SplineFollowerTest, WithoutAPathOrOnAPathWithoutLengthNothingHappens) {
    SplinePath* path = MakePath();
    SplineFollower* orphan = MakeFollower(path, 20.0f, "Orphan");
    world.RunFrames(30);
    world.Destroy(&path->gameObject());
    // Destroy is carried out at the end of a frame, so the resting position is taken after this
    // one.
    world.RunFrames(1); // the path goes at the end of this frame
    glm::vec3 left = orphan->transform().position();
    // About 90 units were left, and 400 frames would cover 133, so a follower that kept moving
    // would have reported an arrival.
    world.RunFrames(400);
    ExpectNear(orphan->transform().position(), left);

    GameObject* dot = world.CreateObject("Dot");
    // A single point gives a path of zero length, on which neither Restart nor the steps may move
    // the object.
    SplinePath* point = dot->AddComponent<SplinePath>(std::vector<glm::vec3>{{0, 0, 5}});
    SplineFollower* stuck = MakeFollower(point, 20.0f, "Stuck");
    stuck->transform().SetPosition({1, 2, 3});
    stuck->Restart(0.5);
    world.RunFrames(400);
    ExpectNear(stuck->transform().position(), {1, 2, 3});
    EXPECT_EQ(ends + beginnings, 0);
    // Said once, not once per frame, although the follower met the path in 400 frames.
    EXPECT_EQ(log->Count("Spline path Dot"), 1);
}

TEST_F(SplineFollowerTest, ACopyKeepsTheDesignerValuesAndItsOwnConnectionsButNotItsProgress) {
    SplineFollower* original = MakeFollower(MakePath(), 7.0f, "Car");
    original->wrapMode = SplineFollower::WrapMode::Loop;
    original->direction = SplineFollower::Direction::Backward;
    original->motionOffset = {1.5f, 0.0f};
    // Going backward from 0 in Loop mode, 3.5 units wrap the original to about 0.965, so its
    // percent is clearly apart from the copy's 0.
    world.RunFrames(30);
    SplineFollower* copy = world.Instantiate(*original);
    EXPECT_EQ(copy->followSpeed, 7.0f);
    EXPECT_EQ(copy->wrapMode, SplineFollower::WrapMode::Loop);
    EXPECT_EQ(copy->direction, SplineFollower::Direction::Backward);
    // The copy rides the same path object, not a copy of it.
    EXPECT_EQ(copy->spline.get(), original->spline.get());
    EXPECT_EQ(copy->motionOffset, original->motionOffset);
    EXPECT_EQ(copy->onBeginningReached.connectionCount(), 1); // the one the follower owns, now the copy's
    EXPECT_EQ(copy->percent(), 0.0);
    EXPECT_GT(original->percent(), 0.0);
}

} // namespace
} // namespace lr

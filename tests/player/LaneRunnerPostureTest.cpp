#include "player/LaneRunner.h"

#include "platform/core/Blend.h"
#include "platform/media/Camera.h"
#include "support/RideFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace lr::test {
namespace {

using Turn = LaneRunner::Turn;

constexpr float kPress = 270.0f; // pointer x of every press

// Level 1 on a quiet road, the rider's posture parts at hand.
struct PostureRide : RideFixture {
    explicit PostureRide(float animationCoef = 0.0f)
        : RideFixture(QuietRoad([animationCoef](World& world) {
              if (animationCoef > 0.0f)
                  world.FindFirst<LaneRunner>(true)->AnimationCoef = animationCoef;
          })) {}

    Transform& frame() { return rider().Frame->transform(); }
    Transform& bike() { return rider().Bike->transform(); }
    Transform& ass() { return rider().Ass->transform(); }
    float fieldOfView() { return rider().MainCamera->fieldOfView; }
    bool dust() { return rider().dustParticles->activeSelf(); }
    bool lightning() { return rider().lightningParticles->activeSelf(); }
    // Holds and drags `pixels` from the press point, and keeps the drag for `seconds`.
    void Drag(float pixels, double seconds = 0.0) {
        Press(kPress);
        MoveTo(kPress + pixels);
        world.Advance(seconds);
    }
};

float Angle(glm::quat a, glm::quat b) {
    return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
}

// The poses are taken when the scene starts, about each part's world axes (all along the world's at the start):
// the frame leans about its forward axis; the bike yaws about its up axis and rolls about its forward axis; the
// hips slide along their parent's x. A full drag settles each part on its turn pose once its time has passed, and
// the scene's angles lean the bike into the drag.
TEST(LaneRunnerPostureTest, AFullDragSettlesEachPartOnItsTurnPoseLeaningIntoTheTurn) {
    struct Case {
        const char* name;
        float drag;
        float sign; // of the sideways tip toward the turn
    };
    for (const Case& c : {Case{"right", 250.0f, 1.0f}, Case{"left", -250.0f, -1.0f}}) {
        SCOPED_TRACE(c.name);
        PostureRide ride;
        LaneRunner& rider = ride.rider();
        ASSERT_NE(rider.Frame.get(), rider.Bike.get());
        ASSERT_NE(rider.Ass.get(), rider.Bike.get());
        const glm::quat frameRest = ride.frame().localRotation();
        const glm::quat bikeRest = ride.bike().localRotation();
        const glm::vec3 assRest = ride.ass().localPosition();
        const bool right = c.drag > 0;
        auto turned = [](float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); };
        const glm::vec3 forward(0, 0, 1), up(0, 1, 0);
        const glm::quat frameGoal = turned(right ? rider.FrameMaxAngle : rider.FrameMinAngle, forward) * frameRest;
        const glm::quat bikeGoal = turned(right ? rider.BikeZMaxAngle : rider.BikeZMinAngle, up) *
                                   turned(right ? rider.BikeYMaxAngle : rider.BikeYMinAngle, forward) * bikeRest;
        const glm::vec3 assGoal = assRest + glm::vec3(right ? rider.AssMaxOffset : rider.AssMinOffset, 0, 0);

        ride.Start();
        ride.Drag(c.drag, rider.BikeTimeToRotate + 0.05);
        ASSERT_EQ(rider.currentTurn(), right ? Turn::Right : Turn::Left);
        ASSERT_FLOAT_EQ(rider.leanAmount(), 1.0f);
        EXPECT_LT(Angle(ride.frame().localRotation(), frameGoal), 0.01f);
        EXPECT_LT(Angle(ride.bike().localRotation(), bikeGoal), 0.01f);
        EXPECT_LT(glm::distance(ride.ass().localPosition(), assGoal), 1e-5f);

        // As a player sees it: the bike's top tips toward the turn, its nose points into it, the hips slide in.
        const glm::vec3 bikeUp = ride.bike().localRotation() * up;
        const glm::vec3 bikeNose = ride.bike().localRotation() * forward;
        EXPECT_GT(bikeUp.x * c.sign, 0.2f);
        EXPECT_GT(bikeNose.x * c.sign, 0.05f);
        EXPECT_GT((ride.ass().localPosition().x - assRest.x) * c.sign, 0.0f);
        EXPECT_TRUE(ride.dust());
    }
}

// Right after a turn change a part takes only a small share of the way to its goal each frame, a share that
// grows with the time since the change; once its time to rotate has passed it sits on its goal. With no drag the
// goal is the rest pose, and no dust shows.
TEST(LaneRunnerPostureTest, APartEasesTowardItsGoalUntilItsTimeToRotateHasPassed) {
    PostureRide ride;
    LaneRunner& rider = ride.rider();
    const glm::quat rest = ride.frame().localRotation();
    ride.Start();
    ride.Press(kPress);
    EXPECT_EQ(rider.currentTurn(), Turn::Forward);
    EXPECT_LT(Angle(ride.frame().localRotation(), rest), 1e-4f);
    EXPECT_FALSE(ride.dust());

    ride.MoveTo(kPress + 250.0f);
    EXPECT_LT(Angle(ride.frame().localRotation(), rest), 1e-4f) << "the frame of the change moves nothing";
    const float goal = std::abs(rider.FrameMaxAngle);
    const int frames = static_cast<int>(rider.FrameTimeToRotate * 60.0f + 0.5f);
    float last = 0.0f;
    for (int i = 1; i < frames; ++i) {
        ride.world.Frame();
        const float angle = Angle(ride.frame().localRotation(), rest);
        const float share = (angle - last) / (goal - last); // of the way left
        // Nearer the goal than this, the angles are too close to tell the share.
        if (goal - last > 0.05f) {
            EXPECT_NEAR(share, static_cast<float>(i) / (rider.FrameTimeToRotate * 60.0f), 0.01f) << "frame " << i;
        }
        last = angle;
    }
    ride.world.Frame();
    EXPECT_NEAR(Angle(ride.frame().localRotation(), rest), goal, 0.01f) << "on its goal once its time has passed";

    // Straight on again: back to rest in the same way.
    ride.MoveTo(kPress);
    EXPECT_EQ(rider.currentTurn(), Turn::Forward);
    EXPECT_FALSE(ride.dust());
    ride.world.Advance(rider.FrameTimeToRotate + 0.05);
    EXPECT_LT(Angle(ride.frame().localRotation(), rest), 0.01f);
}

// With AnimationCoef 1 a drag of 50 pixels leans halfway and raises no dust (the threshold is strictly above
// half); 51 pixels raise it. The frame settles halfway between rest and its turn pose.
TEST(LaneRunnerPostureTest, DustNeedsALeanAboveHalfAndAHalfLeanSettlesHalfway) {
    for (float pixels : {50.0f, 51.0f}) {
        SCOPED_TRACE(std::to_string(pixels) + " pixels");
        PostureRide ride(1.0f);
        const glm::quat rest = ride.frame().localRotation();
        ride.Start();
        ride.Drag(pixels, ride.rider().FrameTimeToRotate + 0.05);
        EXPECT_EQ(ride.rider().currentTurn(), Turn::Right);
        EXPECT_FLOAT_EQ(ride.rider().leanAmount(), pixels / 100.0f);
        EXPECT_EQ(ride.dust(), pixels > 50.0f);
        const glm::quat full = glm::angleAxis(glm::radians(ride.rider().FrameMaxAngle), glm::vec3(0, 0, 1)) * rest;
        EXPECT_LT(Angle(ride.frame().localRotation(), Blend::Rotation(rest, full, pixels / 100.0f)), 0.01f);
    }
}

// Holding widens the view toward MaxFieldOfView, gently at first and exactly there once TimeToUpdateCamera has
// passed since the press; the lightning shows exactly while held. Letting go narrows the view back to the one
// the camera had when the scene started.
TEST(LaneRunnerPostureTest, HoldingWidensTheViewAndShowsTheLightningUntilTheRelease) {
    PostureRide ride;
    LaneRunner& rider = ride.rider();
    const float start = ride.fieldOfView();
    ASSERT_LT(start, rider.MaxFieldOfView);
    ride.Start();
    EXPECT_FALSE(ride.lightning());
    ride.Press(kPress);
    EXPECT_TRUE(ride.lightning());
    EXPECT_FLOAT_EQ(ride.fieldOfView(), start) << "the press's own frame has not moved it";
    ride.world.Advance(rider.TimeToUpdateCamera / 2);
    EXPECT_GT(ride.fieldOfView(), start);
    EXPECT_LT(ride.fieldOfView(), rider.MaxFieldOfView);
    ride.world.Advance(rider.TimeToUpdateCamera / 2 + 0.02);
    EXPECT_FLOAT_EQ(ride.fieldOfView(), rider.MaxFieldOfView);

    ride.Release();
    EXPECT_FALSE(ride.lightning());
    ride.world.Advance(rider.TimeToUpdateCamera / 2);
    EXPECT_GT(ride.fieldOfView(), start);
    EXPECT_LT(ride.fieldOfView(), rider.MaxFieldOfView);
    ride.world.Advance(rider.TimeToUpdateCamera / 2 + 0.02);
    EXPECT_FLOAT_EQ(ride.fieldOfView(), start);
}

// Pausing in a turn brings the parts back toward rest while the clock stands still: at once when the turn began
// longer ago than a part's time to rotate, a share at a time when it began just before. The view and the effects
// stay as they were.
TEST(LaneRunnerPostureTest, PausingInATurnBringsThePartsBackToRest) {
    for (bool settled : {true, false}) {
        SCOPED_TRACE(settled ? "a settled turn" : "a turn just begun");
        PostureRide ride;
        const glm::quat frameRest = ride.frame().localRotation();
        const glm::quat bikeRest = ride.bike().localRotation();
        const glm::vec3 assRest = ride.ass().localPosition();
        ride.Start();
        ride.Drag(250.0f, settled ? 1.0 : 0.0);
        if (!settled)
            ride.world.Frame(); // the turn has moved the parts a little
        const float leaned = Angle(ride.bike().localRotation(), bikeRest);
        ASSERT_GT(leaned, 0.0f);
        const float view = ride.fieldOfView();

        ride.controller().PauseGame();
        ride.world.Frame();
        const float first = Angle(ride.bike().localRotation(), bikeRest);
        if (settled) {
            EXPECT_LT(Angle(ride.frame().localRotation(), frameRest), 1e-3f);
            EXPECT_LT(first, 1e-3f);
            EXPECT_LT(glm::distance(ride.ass().localPosition(), assRest), 1e-5f);
        } else {
            EXPECT_LT(first, leaned);
            EXPECT_GT(first, 0.0f) << "only a share of the way back";
            ride.world.RunFrames(30);
            EXPECT_LT(Angle(ride.bike().localRotation(), bikeRest), first);
        }
        EXPECT_FLOAT_EQ(ride.fieldOfView(), view);
        EXPECT_TRUE(ride.lightning());
        EXPECT_TRUE(ride.dust()) << "the frozen step leaves the effects alone";
    }
}

} // namespace
} // namespace lr::test

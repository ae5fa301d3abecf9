#include "autoplay/RidePlanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace lr::test {
namespace {

using Mover = RidePlanner::Mover;
using Road = RidePlanner::Road;

// The road as the bot sees it on a fast level: the rider at x 0 riding half a unit a frame, free to swerve a unit
// a frame between -18 and 23.
Road OpenRoad() {
    Road road;
    road.rider = {{0.0f, 0.9f, 0.0f}, {0.5f, 0.9f, 1.1f}, {0.0f, 0.0f, 0.5f}, 0.0f};
    road.heldStep = 0.5f;
    road.holding = true;
    road.maxShift = 1.0f;
    road.left = -18.0f;
    road.right = 23.0f;
    return road;
}

// An oncoming car `ahead` units up the road at `x`, closing at 0.2 units a frame of its own.
Mover OncomingCar(float x, float ahead) {
    return {{x, 0.65f, ahead}, {1.0f, 0.65f, 2.1f}, {0.0f, 0.0f, -0.2f}, 0.0f};
}

Mover Coin(float x, float ahead, float value = 1.0f) {
    return {{x, 1.1f, ahead}, {0.55f, 0.55f, 0.07f}, {0.0f, 0.0f, 0.0f}, value};
}

TEST(RidePlannerTest, ItHoldsOnAndSteersForTheGoalWhenTheWayIsClear) {
    Road road = OpenRoad();
    road.goal = 11.0f;
    road.goalWeight = 2.0f;
    road.hazards.push_back(OncomingCar(-6.5f, 20.0f)); // in another lane
    const RidePlanner::Plan plan = RidePlanner::Choose(road);
    EXPECT_TRUE(plan.hold);
    EXPECT_TRUE(plan.clear());
    EXPECT_FLOAT_EQ(plan.x, 11.0f);
}

TEST(RidePlannerTest, ACarInTheGoalsLaneIsPassedBesideItAsNearTheGoalAsIsSafe) {
    Road road = OpenRoad();
    road.goal = 0.0f;
    road.goalWeight = 2.0f;
    road.hazards.push_back(OncomingCar(0.0f, 15.0f));
    const RidePlanner::Plan plan = RidePlanner::Choose(road);
    EXPECT_TRUE(plan.hold);
    EXPECT_TRUE(plan.clear());
    const float reach = road.rider.halfSize.x + road.hazards[0].halfSize.x + RidePlanner::kSideMargin;
    EXPECT_GE(std::abs(plan.x), reach);
    EXPECT_LE(std::abs(plan.x), reach + RidePlanner::kStep);
}

TEST(RidePlannerTest, ItLetsGoOnlyWhenAHitIsCloseAndNowhereWithinReachIsClear) {
    // A wall of cars across the whole road: no way round it.
    struct Case {
        float ahead;     // of the wall
        bool holding;    // now
        bool expectHold; // in the plan
    };
    const Case cases[] = {
        {25.0f, true, true},  // far enough to hope for a way yet
        {3.2f, true, false},  // a frame or two from the wall: let go, the shield takes it
        {12.0f, false, true}, // let go already, the wall still well ahead: hold again meanwhile
        {6.0f, false, false}, // let go, and the wall too near to hold again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("wall " + std::to_string(c.ahead) + " ahead, " + (c.holding ? "holding" : "let go"));
        Road road = OpenRoad();
        road.holding = c.holding;
        road.goal = 0.0f;
        road.goalWeight = 2.0f;
        for (float x = road.left; x <= road.right; x += 2.0f)
            road.hazards.push_back(OncomingCar(x, c.ahead + 2.1f + 1.1f));
        const RidePlanner::Plan plan = RidePlanner::Choose(road);
        EXPECT_FALSE(plan.clear());
        EXPECT_EQ(plan.hold, c.expectHold);
    }
}

TEST(RidePlannerTest, ASwerveTooLateToClearACarCountsAsAHit) {
    // The car is three frames off and two units to the side; the rider swerves a unit a frame, so steering
    // away to the far side clears it but steering through it does not.
    Road road = OpenRoad();
    const Mover car = OncomingCar(2.0f, 3.2f + 0.7f * 3.0f);
    EXPECT_GT(RidePlanner::FirstMeeting(road, -6.0f, car, RidePlanner::kSideMargin, RidePlanner::kEndMargin),
              RidePlanner::kHorizonFrames);
    const int hit = RidePlanner::FirstMeeting(road, 8.0f, car, RidePlanner::kSideMargin, RidePlanner::kEndMargin);
    EXPECT_GE(hit, 1);
    EXPECT_LE(hit, 3);
    // Let go, the first frame only anchors the next press, so the same swerve comes a frame later.
    road.holding = false;
    EXPECT_GT(RidePlanner::FirstMeeting(road, -6.0f, car, RidePlanner::kSideMargin, RidePlanner::kEndMargin),
              RidePlanner::kHorizonFrames);
}

TEST(RidePlannerTest, SomethingHighOverTheRoadOrAlreadyBehindIsNoHazard) {
    Road road = OpenRoad();
    Mover flying = OncomingCar(0.0f, 10.0f);
    flying.centre.y = 6.0f; // a knocked-out car in the air
    Mover behind = OncomingCar(0.0f, -8.0f);
    EXPECT_GT(RidePlanner::FirstMeeting(road, 0.0f, flying, RidePlanner::kSideMargin, RidePlanner::kEndMargin),
              RidePlanner::kHorizonFrames);
    EXPECT_GT(RidePlanner::FirstMeeting(road, 0.0f, behind, RidePlanner::kSideMargin, RidePlanner::kEndMargin),
              RidePlanner::kHorizonFrames);
}

TEST(RidePlannerTest, PickupsDrawItOffItsWayWhenTheyAreWorthMoreThanTheDetour) {
    struct Case {
        const char* what;
        float goalWeight;
        float value;
        float expectX;
    };
    const Case cases[] = {
        {"coins on a clear road, the enemy far", 0.1f, 1.0f, 6.0f},
        {"coins while catching the enemy", 2.0f, 1.0f, 0.0f},
        {"a heart, missed, while catching the enemy", 2.0f, 20.0f, 6.0f},
        {"a heart when none is missing", 2.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Road road = OpenRoad();
        road.goal = 0.0f;
        road.goalWeight = c.goalWeight;
        for (float ahead = 10.0f; ahead < 30.0f; ahead += 4.0f)
            road.pickups.push_back(Coin(6.0f, ahead, c.value));
        const RidePlanner::Plan plan = RidePlanner::Choose(road);
        EXPECT_TRUE(plan.hold);
        EXPECT_NEAR(plan.x, c.expectX, RidePlanner::kStep);
    }
}

TEST(RidePlannerTest, APickupBehindAHitIsNotCountedOnTheWay) {
    Road road = OpenRoad();
    road.goal = 0.0f;
    road.goalWeight = 0.1f;
    road.hazards.push_back(OncomingCar(6.0f, 8.0f));
    road.pickups.push_back(Coin(6.0f, 30.0f, 50.0f));
    const RidePlanner::Plan plan = RidePlanner::Choose(road);
    EXPECT_TRUE(plan.clear());
    EXPECT_GT(std::abs(plan.x - 6.0f), 1.0f);
}

} // namespace
} // namespace lr::test

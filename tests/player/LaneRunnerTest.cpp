#include "player/LaneRunner.h"

#include "player/RiderScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lr {
namespace {

using test::RiderScene;
using Turn = LaneRunner::Turn;

TEST(LaneRunnerTest, SceneStartPutsTheRiderOnTheFirstChunkPathAndFreezesIt) {
    RiderScene scene;
    ASSERT_EQ(scene.road->chunkComputers.size(), 2u);
    EXPECT_EQ(scene.follower->spline.get(), scene.road->chunkComputers[0].get());
    EXPECT_EQ(scene.follower->onEndReached.connectionCount(), 1);
    EXPECT_FLOAT_EQ(scene.follower->followSpeed, 0.0f) << "held still until the game starts";
    EXPECT_TRUE(scene.rider->tempImmortal) << "every frozen frame leaves the rider immune";
    EXPECT_EQ(scene.rider->currentTurn(), Turn::Forward);
}

// Before the game starts and while paused the frame step reads no input: no steering, no speed, no effects.
TEST(LaneRunnerTest, FrozenStepReadsNoInput) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "before the start");
        RiderScene scene;
        if (paused) {
            scene.Start();
            scene.controller->PauseGame();
            ASSERT_TRUE(scene.rider->isStunned);
        }
        const float speed = scene.follower->followSpeed;
        const bool sphereShown = scene.sphere->activeSelf();
        scene.Press(200.0f);
        scene.MoveTo(300.0f);
        scene.MoveTo(400.0f);
        EXPECT_FLOAT_EQ(scene.x(), 0.0f);
        EXPECT_FLOAT_EQ(scene.follower->followSpeed, speed);
        EXPECT_EQ(scene.sphere->activeSelf(), sphereShown);
        EXPECT_FALSE(scene.lightning->activeSelf());
        EXPECT_FALSE(scene.rider->isScreenTouched());
        EXPECT_EQ(scene.rider->currentTurn(), Turn::Forward);
        EXPECT_FLOAT_EQ(scene.rider->leanAmount(), 0.0f);
        EXPECT_TRUE(scene.rider->tempImmortal);
    }
}

// A drag of 100 pixels with HorizontalSpeed 0.03 moves the rider 3 units every frame until a border stops it.
// Either mouse button steers; of two fingers only the first one counts.
TEST(LaneRunnerTest, DragSteersPerFrameFromThePressPointUntilTheBorder) {
    enum class Pointer { LeftButton, RightButton, TwoFingers };
    struct Case {
        const char* name;
        Pointer pointer;
        float drag;                   // pixels from the press point
        std::vector<float> expectedX; // after the press frame, then each frame of the drag
        Turn turn;
    };
    const Case cases[] = {
        {"left button, right", Pointer::LeftButton, 100.0f, {0.0f, 3.0f, 6.0f, 7.5f, 7.5f}, Turn::Right},
        {"right button, left", Pointer::RightButton, -100.0f, {0.0f, -3.0f, -6.0f, -6.0f}, Turn::Left},
        {"two fingers", Pointer::TwoFingers, 100.0f, {0.0f, 3.0f, 6.0f, 7.5f}, Turn::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RiderScene scene;
        scene.Start();
        const float pressX = 200.0f;
        std::vector<float> seen;
        if (c.pointer == Pointer::TwoFingers) {
            scene.input->Touch(scene.next(), 0, TouchPhase::Began, pressX, 500.0f);
            scene.input->Touch(scene.next(), 1, TouchPhase::Began, 20.0f, 500.0f);
            scene.world.Frame();
            seen.push_back(scene.x());
            // The second finger runs far the other way; it must not steer.
            scene.input->Touch(scene.next(), 0, TouchPhase::Moved, pressX + c.drag, 500.0f);
            scene.input->Touch(scene.next(), 1, TouchPhase::Moved, 900.0f, 500.0f);
        } else {
            scene.Press(pressX, c.pointer == Pointer::RightButton ? 1 : 0);
            seen.push_back(scene.x());
            EXPECT_EQ(scene.rider->currentTurn(), Turn::Forward) << "holding still does not turn";
            EXPECT_FLOAT_EQ(scene.follower->followSpeed, scene.rider->MaxSpeed);
            scene.input->Move(scene.next(), pressX + c.drag, 500.0f);
        }
        for (size_t i = 1; i < c.expectedX.size(); ++i) {
            scene.world.Frame();
            seen.push_back(scene.x());
        }
        EXPECT_THAT(seen, testing::Pointwise(testing::FloatNear(1e-4f), c.expectedX));
        EXPECT_EQ(scene.rider->currentTurn(), c.turn) << "still dragging, though the border holds the rider";
        EXPECT_FLOAT_EQ(scene.rider->leanAmount(), 1.0f);
        EXPECT_FLOAT_EQ(scene.follower->followSpeed, scene.rider->MaxSpeed);
        EXPECT_TRUE(scene.rider->IsKillable());
        EXPECT_FALSE(scene.sphere->activeSelf());
        EXPECT_TRUE(scene.lightning->activeSelf());
    }
}

TEST(LaneRunnerTest, LeanAmountFollowsTheDragAndTheAnimationCoefficient) {
    RiderScene scene;
    scene.rider->AnimationCoef = 2.0f;
    scene.rider->RightEdgeBorder = 100.0f;
    scene.Start();
    scene.Press(200.0f);
    scene.MoveTo(220.0f);
    EXPECT_FLOAT_EQ(scene.rider->leanAmount(), 0.4f);
    scene.MoveTo(190.0f);
    EXPECT_FLOAT_EQ(scene.rider->leanAmount(), 0.2f);
    EXPECT_EQ(scene.rider->currentTurn(), Turn::Left);
}

TEST(LaneRunnerTest, ReleasingSlowsShowsTheSphereAndTheNextPressAnchorsAfresh) {
    RiderScene scene;
    scene.Start();
    scene.Press(200.0f);
    scene.MoveTo(300.0f);
    ASSERT_NEAR(scene.x(), 3.0f, 1e-4f);

    scene.Release();
    EXPECT_FLOAT_EQ(scene.follower->followSpeed, scene.rider->MinSpeed);
    EXPECT_TRUE(scene.sphere->activeSelf());
    EXPECT_FALSE(scene.lightning->activeSelf());
    EXPECT_FALSE(scene.rider->IsKillable());
    EXPECT_EQ(scene.rider->currentTurn(), Turn::Forward);
    EXPECT_NEAR(scene.x(), 3.0f, 1e-4f) << "no drag once released";

    // Far from the old anchor: had it survived, this press would throw the rider to the border.
    scene.Press(600.0f);
    EXPECT_NEAR(scene.x(), 3.0f, 1e-4f) << "the first frame of a press only anchors";
    scene.MoveTo(610.0f);
    EXPECT_NEAR(scene.x(), 3.3f, 1e-4f);
}

// An anchor at x = 0 counts as no anchor, so a press at column 0 anchors once the pointer leaves that column.
TEST(LaneRunnerTest, APressAtColumnZeroAnchorsOnceThePointerLeavesIt) {
    RiderScene scene;
    scene.Start();
    scene.Press(0.0f);
    scene.world.RunFrames(3);
    EXPECT_FLOAT_EQ(scene.x(), 0.0f);
    scene.MoveTo(50.0f);
    EXPECT_FLOAT_EQ(scene.x(), 0.0f) << "anchored at 50 in this frame";
    scene.MoveTo(150.0f);
    EXPECT_NEAR(scene.x(), 3.0f, 1e-4f);
}

TEST(LaneRunnerTest, AnimatorTriggersFollowTouchesButAreClearedUnderAMouse) {
    RiderScene scene;
    scene.Start();
    scene.input->Touch(scene.next(), 0, TouchPhase::Began, 200.0f, 500.0f);
    scene.world.Frame();
    EXPECT_TRUE(scene.anim->IsTriggerPending("off"));
    scene.anim->ResetTrigger("off");
    scene.input->Touch(scene.next(), 0, TouchPhase::Ended, 200.0f, 500.0f);
    scene.world.Frame();
    EXPECT_TRUE(scene.anim->IsTriggerPending("on"));
    EXPECT_FALSE(scene.sphere->activeSelf()) << "a touch that ends is still held in its last frame";

    scene.Press(300.0f);
    EXPECT_FALSE(scene.anim->IsTriggerPending("on"));
    EXPECT_FALSE(scene.anim->IsTriggerPending("off"));
}

// At the end of a chunk path the rider moves onto the next path at the end of the same frame, and one new chunk
// is laid; the finished chunk goes one game second later.
TEST(LaneRunnerTest, TheEndOfAChunkPathHandsTheRiderOverToTheNextOne) {
    RiderScene scene;
    scene.Start();
    Ref<SplinePath> first = scene.road->chunkComputers[0];
    SplinePath* second = scene.road->chunkComputers[1].get();
    scene.follower->SetPercent(0.97); // about a unit from the end: a few frames at the released speed

    int frames = 0;
    while (!scene.log->Contains("Go To next Spline") && frames++ < 60)
        scene.world.Frame();
    ASSERT_TRUE(scene.log->Contains("Go To next Spline"));
    EXPECT_EQ(scene.follower->spline.get(), second);
    EXPECT_DOUBLE_EQ(scene.follower->percent(), 0.0);
    EXPECT_NEAR(scene.rider->ZPosition(), RiderScene::kChunkLength + RiderScene::kPathStart, 1e-3f)
        << "at the next path's start by the end of the frame";
    ASSERT_EQ(scene.road->chunkComputers.size(), 3u) << "one new chunk requested";
    EXPECT_NEAR(scene.road->chunkComputers[2]->transform().position().z, 2 * RiderScene::kChunkLength, 1e-3f);

    scene.world.Advance(0.5);
    EXPECT_GT(scene.rider->ZPosition(), RiderScene::kChunkLength + RiderScene::kPathStart);
    EXPECT_EQ(scene.log->Count("Go To next Spline"), 1);
    scene.world.Advance(0.6);
    ASSERT_EQ(scene.road->chunkComputers.size(), 2u);
    EXPECT_EQ(scene.road->chunkComputers[0].get(), second);
    EXPECT_FALSE(first) << "the finished chunk is gone";
}

TEST(LaneRunnerTest, InstanceFindsTheRiderOfItsWorld) {
    RiderScene a;
    EXPECT_EQ(LaneRunner::Instance(a.world), a.rider);
    RiderScene b;
    EXPECT_EQ(LaneRunner::Instance(b.world), b.rider);
    EXPECT_EQ(LaneRunner::Instance(a.world), a.rider);
}

} // namespace
} // namespace lr

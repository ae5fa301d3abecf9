#include "player/LaneRunner.h"

#include "enemy/EnemySpawner.h"
#include "platform/media/Animator.h"
#include "platform/spline/SplinePath.h"
#include "platform/ui/UISystem.h"
#include "support/LevelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace lr {
namespace {

using test::LevelFixture;
using test::LevelOptions;
using Turn = LaneRunner::Turn;

// Level 1 as the game builds it, without traffic, its first frame run: the rider waits at the start.
struct RiderLevel : LevelFixture {
    explicit RiderLevel(LevelOptions options = LevelOptions::WithoutTraffic()) : LevelFixture(std::move(options)) {
        OpenLevel(1);
    }
    // The road and the rider alone: an enemy could be where a test puts the rider, and beat itself on it.
    static LevelOptions WithoutEnemies() {
        LevelOptions options = LevelOptions::WithoutTraffic();
        options.scene = [](World& world) { world.FindFirst<EnemySpawner>(true)->enemyPrefabs.clear(); };
        return options;
    }

    GameObject& sphere() { return *rider().ImmortalSphere; }
    GameObject& lightning() { return *rider().lightningParticles; }
    float startX() const { return data->tuning().rider.startX; }
};

TEST(LaneRunnerTest, SceneStartPutsTheRiderOnTheFirstChunkPathAndFreezesIt) {
    RiderLevel scene;
    ASSERT_EQ(scene.road().chunkComputers.size(), 2u);
    EXPECT_EQ(scene.follower().spline.get(), scene.road().chunkComputers[0].get());
    EXPECT_EQ(scene.follower().onEndReached.connectionCount(), 1);
    EXPECT_FLOAT_EQ(scene.follower().followSpeed, 0.0f) << "held still until the game starts";
    EXPECT_TRUE(scene.rider().tempImmortal) << "every frozen frame leaves the rider immune";
    EXPECT_EQ(scene.rider().currentTurn(), Turn::Forward);
    EXPECT_FLOAT_EQ(scene.x(), scene.startX());
}

// Before the game starts and while paused the frame step reads no input: no steering, no speed, no effects.
TEST(LaneRunnerTest, FrozenStepReadsNoInput) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "before the start");
        RiderLevel scene;
        if (paused) {
            scene.Start();
            scene.controller().PauseGame();
            ASSERT_TRUE(scene.rider().isStunned);
        }
        const float speed = scene.follower().followSpeed;
        const bool sphereShown = scene.sphere().activeSelf();
        scene.Press(200.0f);
        scene.MoveTo(300.0f);
        scene.MoveTo(400.0f);
        EXPECT_FLOAT_EQ(scene.x(), scene.startX());
        EXPECT_FLOAT_EQ(scene.follower().followSpeed, speed);
        EXPECT_EQ(scene.sphere().activeSelf(), sphereShown);
        EXPECT_FALSE(scene.lightning().activeSelf());
        EXPECT_FALSE(scene.rider().isScreenTouched());
        EXPECT_EQ(scene.rider().currentTurn(), Turn::Forward);
        EXPECT_FLOAT_EQ(scene.rider().leanAmount(), 0.0f);
        EXPECT_TRUE(scene.rider().tempImmortal);
    }
}

// A drag moves the rider HorizontalSpeed units per pixel from the press point, every frame, until a border stops
// it. Either mouse button steers; of two fingers only the first one counts.
TEST(LaneRunnerTest, DragSteersPerFrameFromThePressPointUntilTheBorder) {
    enum class Pointer { LeftButton, RightButton, TwoFingers };
    struct Case {
        const char* name;
        Pointer pointer;
        float drag; // pixels from the press point
        Turn turn;
    };
    const Case cases[] = {
        {"left button, right", Pointer::LeftButton, 500.0f, Turn::Right},
        {"right button, left", Pointer::RightButton, -500.0f, Turn::Left},
        {"two fingers", Pointer::TwoFingers, 500.0f, Turn::Right},
    };
    constexpr int kDragFrames = 4; // enough for a border at 500 pixels
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RiderLevel scene;
        scene.Start();
        LaneRunner& rider = scene.rider();
        std::vector<float> expected{scene.startX()};
        for (int frame = 1; frame <= kDragFrames; ++frame) {
            expected.push_back(std::clamp(scene.startX() + frame * c.drag * rider.HorizontalSpeed, rider.LeftEdgeBorder,
                                          rider.RightEdgeBorder));
        }
        ASSERT_EQ(expected.back(), c.drag > 0 ? rider.RightEdgeBorder : rider.LeftEdgeBorder);

        const float pressX = 270.0f;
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
            EXPECT_EQ(rider.currentTurn(), Turn::Forward) << "holding still does not turn";
            EXPECT_FLOAT_EQ(scene.follower().followSpeed, rider.MaxSpeed);
            scene.input->Move(scene.next(), pressX + c.drag, 500.0f);
        }
        for (int frame = 1; frame <= kDragFrames; ++frame) {
            scene.world.Frame();
            seen.push_back(scene.x());
        }
        EXPECT_THAT(seen, testing::Pointwise(testing::FloatNear(1e-4f), expected));
        EXPECT_EQ(rider.currentTurn(), c.turn) << "still dragging, though the border holds the rider";
        EXPECT_FLOAT_EQ(rider.leanAmount(), 1.0f);
        EXPECT_FLOAT_EQ(scene.follower().followSpeed, rider.MaxSpeed);
        EXPECT_TRUE(rider.IsKillable());
        EXPECT_FALSE(scene.sphere().activeSelf());
        EXPECT_TRUE(scene.lightning().activeSelf());
    }
}

TEST(LaneRunnerTest, LeanAmountFollowsTheDragAndTheAnimationCoefficient) {
    RiderLevel scene;
    scene.rider().AnimationCoef = 2.0f;
    scene.Start();
    scene.Press(200.0f);
    scene.MoveTo(220.0f);
    EXPECT_FLOAT_EQ(scene.rider().leanAmount(), 0.4f);
    scene.MoveTo(190.0f);
    EXPECT_FLOAT_EQ(scene.rider().leanAmount(), 0.2f);
    EXPECT_EQ(scene.rider().currentTurn(), Turn::Left);
}

TEST(LaneRunnerTest, ReleasingSlowsShowsTheSphereAndTheNextPressAnchorsAfresh) {
    RiderLevel scene;
    scene.Start();
    const float step = scene.rider().HorizontalSpeed; // units per pixel of drag, per frame
    scene.Press(200.0f);
    scene.MoveTo(300.0f);
    ASSERT_NEAR(scene.x(), scene.startX() + 100 * step, 1e-4f);

    scene.Release();
    EXPECT_FLOAT_EQ(scene.follower().followSpeed, scene.rider().MinSpeed);
    EXPECT_TRUE(scene.sphere().activeSelf());
    EXPECT_FALSE(scene.lightning().activeSelf());
    EXPECT_FALSE(scene.rider().IsKillable());
    EXPECT_EQ(scene.rider().currentTurn(), Turn::Forward);
    EXPECT_NEAR(scene.x(), scene.startX() + 100 * step, 1e-4f) << "no drag once released";

    // Far from the old anchor: had it survived, this press would throw the rider to the border.
    scene.Press(600.0f);
    EXPECT_NEAR(scene.x(), scene.startX() + 100 * step, 1e-4f) << "the first frame of a press only anchors";
    scene.MoveTo(610.0f);
    EXPECT_NEAR(scene.x(), scene.startX() + 110 * step, 1e-4f);
}

// Drags are measured in pixels of the 540x960 reference screen, as the screens are laid out: a drag of a tenth of
// the width of a portrait phone moves the rider and leans it the same on a small, the reference and a large
// screen; on other shapes the same reference drag (window pixels over the screens' scale) does.
TEST(LaneRunnerTest, TheSameGestureSteersTheSameOnEveryScreen) {
    struct Case {
        glm::vec2 window;
        float drag; // window pixels
    };
    const Case cases[] = {
        {{540, 960}, 54.0f},  {{1080, 1920}, 108.0f}, {{720, 1280}, 72.0f}, // a tenth of the width
        {{1280, 720}, 72.0f},                                               // landscape: the screens scale by 4/3
        {{300, 500}, 29.05f},                                               // the screens scale by 0.538
    };
    constexpr int kFrames = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.window.x)) + "x" + std::to_string(int(c.window.y)));
        RiderLevel scene;
        scene.world.System<UISystem>().SetWindowSize(c.window);
        scene.rider().AnimationCoef = 1.0f; // a full lean at 100 reference pixels
        scene.Start();
        const float pressX = c.window.x / 2.0f;
        scene.Press(pressX);
        scene.input->Move(scene.next(), pressX + c.drag, 500.0f);
        scene.world.RunFrames(kFrames);
        const float reference = 54.0f; // reference pixels
        EXPECT_NEAR(scene.x(), scene.startX() + kFrames * reference * scene.rider().HorizontalSpeed, 0.01f);
        EXPECT_NEAR(scene.rider().leanAmount(), reference * scene.rider().AnimationCoef / 100.0f, 0.001f);
    }
}

// An anchor at x = 0 counts as no anchor, so a press at column 0 anchors once the pointer leaves that column.
TEST(LaneRunnerTest, APressAtColumnZeroAnchorsOnceThePointerLeavesIt) {
    RiderLevel scene;
    scene.Start();
    scene.Press(0.0f);
    scene.world.RunFrames(3);
    EXPECT_FLOAT_EQ(scene.x(), scene.startX());
    scene.MoveTo(50.0f);
    EXPECT_FLOAT_EQ(scene.x(), scene.startX()) << "anchored at 50 in this frame";
    scene.MoveTo(150.0f);
    EXPECT_NEAR(scene.x(), scene.startX() + 100 * scene.rider().HorizontalSpeed, 1e-4f);
}

TEST(LaneRunnerTest, AnimatorTriggersFollowTouchesButAreClearedUnderAMouse) {
    RiderLevel scene;
    scene.Start();
    Animator& anim = *scene.rider().anim;
    scene.input->Touch(scene.next(), 0, TouchPhase::Began, 200.0f, 500.0f);
    scene.world.Frame();
    EXPECT_TRUE(anim.IsTriggerPending("off"));
    anim.ResetTrigger("off");
    scene.input->Touch(scene.next(), 0, TouchPhase::Ended, 200.0f, 500.0f);
    scene.world.Frame();
    EXPECT_TRUE(anim.IsTriggerPending("on"));
    EXPECT_FALSE(scene.sphere().activeSelf()) << "a touch that ends is still held in its last frame";

    scene.Press(300.0f);
    EXPECT_FALSE(anim.IsTriggerPending("on"));
    EXPECT_FALSE(anim.IsTriggerPending("off"));
}

// At the end of a chunk path the rider moves onto the next path at the end of the same frame, and one new chunk
// is laid; the finished chunk goes one game second later.
TEST(LaneRunnerTest, TheEndOfAChunkPathHandsTheRiderOverToTheNextOne) {
    RiderLevel scene(RiderLevel::WithoutEnemies());
    scene.Start();
    ChunkGenerator& road = scene.road();
    Ref<SplinePath> first = road.chunkComputers[0];
    SplinePath* second = road.chunkComputers[1].get();
    const float secondStart = second->EvaluatePosition(0.0).z;
    const float secondEnd = second->EvaluatePosition(1.0).z;
    scene.follower().SetPercent(1.0 - 1.0 / first->CalculateLength()); // a unit from the end

    int frames = 0;
    while (!scene.log->Contains("Go To next Spline") && frames++ < 60)
        scene.world.Frame();
    ASSERT_TRUE(scene.log->Contains("Go To next Spline"));
    EXPECT_EQ(scene.follower().spline.get(), second);
    EXPECT_DOUBLE_EQ(scene.follower().percent(), 0.0);
    EXPECT_NEAR(scene.rider().ZPosition(), secondStart, 1e-3f) << "at the next path's start by the end of the frame";
    ASSERT_EQ(road.chunkComputers.size(), 3u) << "one new chunk requested";
    EXPECT_NEAR(road.chunkComputers[2]->EvaluatePosition(0.0).z, secondEnd, 1e-3f);

    scene.world.Advance(0.5);
    EXPECT_GT(scene.rider().ZPosition(), secondStart);
    EXPECT_EQ(road.chunkComputers.size(), 3u) << "handed over once: only the rider lays road";
    scene.world.Advance(0.6);
    ASSERT_EQ(road.chunkComputers.size(), 2u);
    EXPECT_EQ(road.chunkComputers[0].get(), second);
    EXPECT_FALSE(first) << "the finished chunk is gone";
}

// With no path laid ahead (its chunk could not be laid), the hand-over lays the next chunk first and moves on to
// it: the rider neither jumps back to the start of the path it finished nor loses its path a second later.
TEST(LaneRunnerTest, AHandOverWithNoPathAheadLaysOneAndRidesOn) {
    RiderLevel scene(RiderLevel::WithoutEnemies());
    ChunkGenerator& road = scene.road();
    SplinePath* only = road.chunkComputers[0].get();
    const float end = only->EvaluatePosition(1.0).z;
    scene.world.Destroy(&road.chunkComputers[1]->transform().parent()->gameObject());
    road.chunkComputers.pop_back();
    road.spawnPos.z = end; // as if the chunk after the first had never been laid
    scene.Start();
    scene.follower().SetPercent(1.0 - 1.0 / only->CalculateLength());
    int arrivals = 0; // the rider's own: the enemy's hand-over logs the same line
    scene.follower().onEndReached.Connect(scene.rider(), [&](LaneRunner&) { ++arrivals; });

    for (int frames = 0; frames < 60 && arrivals == 0; ++frames)
        scene.world.Frame();
    ASSERT_TRUE(scene.log->Contains("Go To next Spline"));
    EXPECT_NE(scene.follower().spline.get(), only);
    EXPECT_NEAR(scene.rider().ZPosition(), end, 0.5f) << "on at the start of the new path, where the old one ends";

    scene.world.Advance(1.5);
    ASSERT_TRUE(scene.follower().spline) << "the rider's path is still there";
    EXPECT_GT(scene.rider().ZPosition(), end + 10.0f) << "and the rider rides on";
    ASSERT_EQ(road.chunkComputers.size(), 2u) << "the finished chunk went a second later";
    EXPECT_EQ(road.chunkComputers[0].get(), scene.follower().spline.get());
    EXPECT_TRUE(scene.log->Contains("no road path ahead (1 laid)"));
    EXPECT_EQ(arrivals, 1);
}

TEST(LaneRunnerTest, InstanceFindsTheRiderOfItsWorld) {
    RiderLevel a;
    EXPECT_EQ(LaneRunner::Instance(a.world), &a.rider());
    RiderLevel b;
    EXPECT_EQ(LaneRunner::Instance(b.world), &b.rider());
    EXPECT_EQ(LaneRunner::Instance(a.world), &a.rider());
}

} // namespace
} // namespace lr

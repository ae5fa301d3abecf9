/*
 * Lets a TestFollower ride the road that a ChunkGenerator lays and watches each hand-over from one
 * path to the next. The log line written at a hand-over serves as the signal, and the generator's
 * chunkComputers list shows which path comes next and how many chunks exist. The second test takes
 * the next path away.
 */
#include "road/TestFollower.h"

#include "support/RoadFixture.h"

#include <gtest/gtest.h>

namespace lr::test {
namespace {

constexpr int kFramesPerSecond = 60;

TEST(TestFollowerTest, RidesTheChunkRoadTakingEntryOneAtEachHandOverAndLaysChunksWithoutTraffic) {
    RoadFixture scene;
    const LevelSettings traffic = RoadFixture::Traffic(2, 3);
    ChunkGenerator* generator = scene.MakeGenerator({scene.Chunk(100.0f, traffic, scene.Cars(traffic))});
    GameObject* rider = scene.world.CreateObject("TestRider");
    auto* follower = rider->AddComponent<SplineFollower>();
    follower->followSpeed = 60.0f;
    auto* test = rider->AddComponent<TestFollower>();
    scene.world.Frame();
    EXPECT_EQ(test->follower.get(), follower);
    EXPECT_EQ(follower->spline, generator->chunkComputers[0]);

    for (int handOver = 1; handOver <= 3; ++handOver) {
        SCOPED_TRACE(handOver);
        // Read before the hand-over: the old chunk stays at entry 0 for a second more, so entry 1
        // is still this path when the checks run.
        Ref<SplinePath> next = generator->chunkComputers[1];
        int frames = 0;
        // The limit of 300 frames keeps a rider that never hands over from looping for ever; the
        // assertion after the loop then reports it.
        while (scene.log->Count("Go To next Spline") < handOver && frames < 5 * kFramesPerSecond) {
            scene.world.Frame();
            ++frames;
        }
        ASSERT_EQ(scene.log->Count("Go To next Spline"), handOver);
        EXPECT_EQ(follower->spline, next) << "entry 1 of the chunk list";
        EXPECT_EQ(test->currentSpline, 1);
        ASSERT_EQ(generator->chunkComputers.size(), 3u) << "one chunk laid, the oldest goes a second later";
        auto* spawner = RoadFixture::ChunkOf(generator->chunkComputers[2])->GetComponentInChildren<CarSplineSpawner>();
        EXPECT_FALSE(spawner->enabled()) << "the test follower's chunks carry no traffic";
        EXPECT_TRUE(RoadFixture::CarsOf(generator->chunkComputers[2]).empty());
        scene.world.Frame();
        EXPECT_NEAR(follower->percent(), 0.0, 0.02) << "set to the start at the end of the hand-over frame";
        // One frame more than a second lets the oldest chunk go, so entry 1 is again the path
        // ahead for the next round.
        scene.world.RunFrames(kFramesPerSecond + 1);
        EXPECT_EQ(generator->chunkComputers.size(), 2u);
    }
}

TEST(TestFollowerTest, AHandOverWithNoPathToTakeSaysSoAndLaysNothing) {
    RoadFixture scene;
    ChunkGenerator* generator = scene.MakeGenerator({scene.Chunk(100.0f)});
    GameObject* rider = scene.world.CreateObject("TestRider");
    rider->AddComponent<SplineFollower>();
    auto* test = rider->AddComponent<TestFollower>();
    scene.world.Frame();
    // Just entry 0 is left, so there is no entry 1 to move to. The size is checked again below to
    // show that no chunk was added.
    generator->chunkComputers.resize(1);
    test->MoveToNextSpline();
    EXPECT_TRUE(scene.log->Contains("the chunk road has no path 1 to hand over to"));
    EXPECT_EQ(generator->chunkComputers.size(), 1u);
}

} // namespace
} // namespace lr::test

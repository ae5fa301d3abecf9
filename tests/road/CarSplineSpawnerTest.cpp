/*
 * Checks how a chunk's traffic is drawn: how many cars it gets, in which lanes, facing which way
 * and starting where along the path. The first three tests put traffic settings and car templates
 * on a chunk template, let a ChunkGenerator lay copies and run one frame before looking at the
 * cars; the last puts a spawner on a plain object to check what it reports. The draws are random,
 * so the tests look at the extremes over many cars or chunks, not at single results.
 */
#include "road/CarSplineSpawner.h"

#include "support/RoadFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace lr {
namespace {

using Direction = SplineFollower::Direction;
using test::RoadFixture;

// Exact float comparison is enough only while a car keeps its lane offset as the same literal; an
// offset that came out of arithmetic could miss all three and count as a lane that is not
// oncoming.
bool IsOncomingLane(float offset) {
    return offset == 15.15f || offset == 6.5f || offset == -2.0f;
}

SplineFollower& FollowerOf(SpawnedCar& car) {
    return RoadFixture::FollowerOf(car);
}

TEST(CarSplineSpawnerTest, EachChunkGetsADrawnNumberOfCarsOnItsOwnPath) {
    struct Case {
        int min, max;
        size_t fewest, most;
    };
    // The upper bound is exclusive unless it equals the lower one: 0..1 always gives 0 and 2..5
    // gives 2 to 4, while 3..3 gives 3.
    const Case cases[] = {{3, 3, 3, 3}, {0, 1, 0, 0}, {2, 5, 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        RoadFixture scene;
        const LevelSettings traffic = RoadFixture::Traffic(c.min, c.max);
        std::vector<GameObject*> cars = scene.Cars(traffic);
        for (GameObject* car : cars)
            car->SetActive(false); // the spawner switches each copy on
        ChunkGenerator* generator = scene.MakeGenerator({scene.Chunk(100.0f, traffic, cars)});
        // With the two chunks laid at creation this makes ten draws, enough for both the fewest
        // and the most to be expected among them. The second argument is false so that no chunk is
        // removed, the third true so that each gets traffic.
        for (int i = 0; i < 8; ++i)
            generator->SpawnChunk(0, false, true, false);
        scene.world.RunFrames(1);
        // An ordered set, so its first element is the smallest count seen and its last the
        // largest.
        std::set<size_t> counts;
        for (const Ref<SplinePath>& path : generator->chunkComputers) {
            auto* spawner = path->gameObject().GetComponent<CarSplineSpawner>();
            EXPECT_EQ(spawner->comp, path);
            std::vector<SpawnedCar*> spawned = RoadFixture::CarsOf(path);
            counts.insert(spawned.size());
            for (SpawnedCar* car : spawned) {
                EXPECT_EQ(car->transform().parent(), &spawner->transform()) << "cars ride under their chunk";
                EXPECT_TRUE(car->gameObject().activeSelf()) << "switched on, though the template is off";
                EXPECT_EQ(FollowerOf(*car).spline, path);
            }
        }
        EXPECT_EQ(*counts.begin(), c.fewest);
        EXPECT_EQ(*counts.rbegin(), c.most);
    }
}

TEST(CarSplineSpawnerTest, ThreeLanesDriveBackwardAndTheOtherTwoKeepTheTemplatesDirection) {
    // Forward templates show which lanes are turned round; backward ones show that the other two
    // lanes keep the template's direction instead of being forced forward.
    for (Direction templateDirection : {Direction::Forward, Direction::Backward}) {
        SCOPED_TRACE(templateDirection == Direction::Forward ? "forward templates" : "backward templates");
        RoadFixture scene;
        // Equal bounds give exactly 100 cars a chunk, 200 over two chunks, so that all five lanes
        // turn up in the set checked at the end.
        const LevelSettings traffic = RoadFixture::Traffic(100, 100);
        std::vector<GameObject*> cars = scene.Cars(traffic);
        for (GameObject* car : cars)
            car->GetComponent<SplineFollower>()->direction = templateDirection;
        ChunkGenerator* generator = scene.MakeGenerator({scene.Chunk(100.0f, traffic, cars)});
        scene.world.RunFrames(1);
        std::set<float> lanes;
        for (const Ref<SplinePath>& path : generator->chunkComputers) {
            for (SpawnedCar* spawned : RoadFixture::CarsOf(path)) {
                const float offset = spawned->currentOffset;
                lanes.insert(offset);
                EXPECT_EQ(FollowerOf(*spawned).direction,
                          IsOncomingLane(offset) ? Direction::Backward : templateDirection)
                    << "lane " << offset;
            }
        }
        EXPECT_EQ(lanes, (std::set<float>{15.15f, 6.5f, -2.0f, 11.0f, 20.0f}));
    }
}

TEST(CarSplineSpawnerTest, CarsStartInTheSecondHalfOfTheFirstChunkAndAnywhereOnTheOthers) {
    struct Window {
        // Starts inside out, beyond the 0 to 1 range of percent, so the first Add sets both ends.
        // A window that got no car keeps 2 and -1 and fails the two checks that the whole window
        // is used.
        double lo = 2.0, hi = -1.0;
        void Add(double s) { lo = std::min(lo, s), hi = std::max(hi, s); }
    };
    RoadFixture scene;
    const LevelSettings traffic = RoadFixture::Traffic(300, 300, 0.0f); // parked where they start
    ChunkGenerator* generator = scene.MakeGenerator({scene.Chunk(100.0f, traffic, scene.Cars(traffic))});
    scene.world.RunFrames(1);

    Window firstForward, firstBackward, other;
    for (int chunk = 0; chunk < 2; ++chunk) {
        const Ref<SplinePath>& path = generator->chunkComputers[chunk];
        for (SpawnedCar* spawned : RoadFixture::CarsOf(path)) {
            SplineFollower& follower = FollowerOf(*spawned);
            const double s = follower.percent();
            EXPECT_DOUBLE_EQ(follower.startPosition, s);
            EXPECT_NEAR(spawned->transform().position().z, path->EvaluatePosition(s).z, 1e-3)
                << "placed on the path at once";
            // Direction matters only on the first chunk, where the two windows end differently;
            // cars of both directions on the second chunk share one window.
            Window& window = chunk == 1                                 ? other
                             : follower.direction == Direction::Forward ? firstForward
                                                                        : firstBackward;
            window.Add(s);
        }
    }
    struct Expected {
        const char* what;
        const Window& seen;
        double lo, hi;
    };
    const Expected expected[] = {{"first chunk, forward", firstForward, 0.5, 0.7},
                                 {"first chunk, backward", firstBackward, 0.5, 0.8},
                                 {"other chunks", other, 0.01, 0.75}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.what);
        EXPECT_GE(e.seen.lo, e.lo - 1e-6);
        EXPECT_LE(e.seen.hi, e.hi + 1e-6);
        // For the widest window, 0.01 to 0.75, a margin of 0.03 is about 4% of the width: an even
        // draw of 300 cars puts some 12 of them there.
        EXPECT_LT(e.seen.lo, e.lo + 0.03) << "the whole window is used";
        EXPECT_GT(e.seen.hi, e.hi - 0.03);
    }
}

TEST(CarSplineSpawnerTest, ASpawnerWithoutAPathOrCarsSaysSoAndMakesNone) {
    struct Case {
        bool withPath, withCars;
        const char* line;
    };
    const Case cases[] = {{false, true, "CarSplineSpawner on Traffic: no spline path on it or above it"},
                          {true, false, "CarSplineSpawner on Traffic: no car templates"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RoadFixture scene;
        GameObject* object = scene.world.CreateObject("Traffic");
        if (c.withPath)
            object->AddComponent<SplinePath>(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 50}});
        auto* spawner = object->AddComponent<CarSplineSpawner>();
        // Two cars are asked for in both cases, so a child count of 0 means that the spawner gave
        // up, not that it drew none.
        spawner->minCarsOnSpline = spawner->maxCarsOnSpline = 2;
        if (c.withCars)
            spawner->carsToSpawn.emplace_back(scene.Cars(RoadFixture::Traffic(2, 2))[0]);
        scene.world.RunFrames(1);
        EXPECT_TRUE(scene.log->Contains(c.line));
        EXPECT_EQ(object->transform().childCount(), 0);
    }
}

} // namespace
} // namespace lr

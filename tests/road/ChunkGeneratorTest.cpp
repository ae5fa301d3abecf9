/*
 * Checks how the generator lays chunks end to end, removes old ones and measures the road they
 * form. MakeGenerator lays two chunks at once; SpawnChunk then appends a copy of the template with
 * the given index at spawnPos and moves spawnPos on by its length. Its second argument orders the
 * removal of the oldest chunk a game second later, and its third decides whether the new chunk
 * gets traffic. The paths in chunkComputers run from oldest to newest, and both the removals and
 * the road measurements go by that order.
 */
#include "road/ChunkGenerator.h"

#include "support/RoadFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace lr {
namespace {

using test::RoadFixture;

// Turns game seconds into frame counts; the removal checks rely on the world advancing 1/60 of a
// second a frame.
constexpr int kFramesPerSecond = 60;

TEST(ChunkGeneratorTest, ChunksFollowOneAnotherExactlyFromTheGeneratorsPlace) {
    struct Case {
        const char* what;
        std::vector<float> lengths;
    };
    const Case cases[] = {{"one template", {100.0f}}, {"templates of different lengths", {100.0f, 37.5f, 260.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoadFixture scene;
        std::vector<GameObject*> templates;
        std::map<std::string, float> lengthOf;
        // The generator picks the first two templates itself, so the lengths are looked up by name
        // later. This needs a distinct name for each template and copies that keep it; otherwise
        // lengthOf.at throws or gives the wrong length.
        for (float length : c.lengths) {
            templates.push_back(scene.Chunk(length));
            lengthOf[templates.back()->name()] = length;
        }
        const glm::vec3 origin(3.0f, -2.0f, 50.0f);
        // A turned generator still lays its chunks unturned.
        ChunkGenerator* generator = scene.MakeGenerator(templates, origin, glm::vec3(0.0f, 30.0f, 0.0f));
        ASSERT_EQ(generator->chunkComputers.size(), 2u) << "laid when the generator is created";
        for (int k = 0; k < 4; ++k) {
            generator->SpawnChunk(k % static_cast<int>(templates.size()), false, false, false);
        }
        ASSERT_EQ(generator->chunkComputers.size(), 6u);

        // Walks the joins: with the single 100 long template the chunks start at 50, 150, 250,
        // 350, 450 and 550, and spawnPos must end at 650.
        float z = origin.z;
        for (const Ref<SplinePath>& path : generator->chunkComputers) {
            GameObject* chunk = RoadFixture::ChunkOf(path);
            EXPECT_EQ(chunk->transform().parent(), nullptr);
            EXPECT_FLOAT_EQ(chunk->transform().position().x, origin.x);
            EXPECT_FLOAT_EQ(chunk->transform().position().y, origin.y);
            EXPECT_NEAR(chunk->transform().position().z, z, 1e-3f) << chunk->name();
            // The absolute value is taken because a quaternion and its negative are the same
            // rotation. Had the generator's 30 degree turn been passed on, the result would be
            // cos(15°), about 0.966.
            EXPECT_NEAR(glm::abs(glm::dot(chunk->transform().rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-6f);
            EXPECT_NEAR(path->EvaluatePosition(0.0).z, z, 1e-3f) << "the path is the copy's";
            z += lengthOf.at(chunk->name());
        }
        EXPECT_NEAR(generator->spawnPos.z, z, 1e-3f);
        EXPECT_FLOAT_EQ(generator->spawnPos.x, origin.x);
        EXPECT_FLOAT_EQ(generator->spawnPos.y, origin.y);
    }
}

TEST(ChunkGeneratorTest, AHandOverRemovesTheOldestChunkAndItsCarsOneGameSecondLaterAndHoldsWhilePaused) {
    RoadFixture scene;
    const LevelSettings traffic = RoadFixture::Traffic(2, 2);
    ChunkGenerator* generator = scene.MakeGenerator({scene.Chunk(100.0f, traffic, scene.Cars(traffic))});
    scene.world.RunFrames(1);
    // Refs, because the chunk and its cars are destroyed during the test and the raw pointers in
    // cars then dangle.
    Ref<GameObject> oldest = RoadFixture::ChunkOf(generator->chunkComputers[0]);
    std::vector<SpawnedCar*> cars = RoadFixture::CarsOf(generator->chunkComputers[0]);
    ASSERT_EQ(cars.size(), 2u);
    Ref<SpawnedCar> oldCar = cars[0];
    Ref<SplinePath> second = generator->chunkComputers[1];

    // The new chunk joins at once while the old one stays for a second, so there are three for
    // that time.
    generator->SpawnChunk(0, true, true, false);
    ASSERT_EQ(generator->chunkComputers.size(), 3u);
    scene.world.RunFrames(kFramesPerSecond / 2);
    // At time scale 0 frames still run but game time stands still: 300 frames here add nothing to
    // the 30 already counted towards the removal.
    scene.world.clock().SetTimeScale(0.0f);
    scene.world.RunFrames(5 * kFramesPerSecond);
    EXPECT_EQ(generator->chunkComputers.size(), 3u) << "no removal while paused";
    EXPECT_TRUE(oldest);

    scene.world.clock().SetTimeScale(1.0f);
    // 28 more frames make 58 of the 60, so the chunk must still be there; the 3 after them make
    // 61, and it must be gone.
    scene.world.RunFrames(kFramesPerSecond / 2 - 2);
    EXPECT_EQ(generator->chunkComputers.size(), 3u);
    EXPECT_TRUE(oldest);
    scene.world.RunFrames(3);
    EXPECT_FALSE(oldest);
    EXPECT_FALSE(oldCar) << "the chunk's cars go with it";
    ASSERT_EQ(generator->chunkComputers.size(), 2u);
    EXPECT_EQ(generator->chunkComputers[0], second);
    EXPECT_EQ(RoadFixture::CarsOf(generator->chunkComputers[1]).size(), 2u) << "a rider's hand-over lays traffic";
}

TEST(ChunkGeneratorTest, TwoHandOversWithinASecondRemoveTheTwoOldestChunksInOrder) {
    RoadFixture scene;
    ChunkGenerator* generator = scene.MakeGenerator({scene.Chunk(100.0f)});
    scene.world.RunFrames(1);
    Ref<GameObject> a = RoadFixture::ChunkOf(generator->chunkComputers[0]);
    Ref<GameObject> b = RoadFixture::ChunkOf(generator->chunkComputers[1]);

    generator->SpawnChunk(0, true, false, false);
    scene.world.RunFrames(kFramesPerSecond / 2);
    // Ordered at frame 30, so the two removals fall due at frames 60 and 90.
    generator->SpawnChunk(0, true, false, false);
    EXPECT_EQ(generator->chunkComputers.size(), 4u);
    Ref<SplinePath> c = generator->chunkComputers[2];
    Ref<SplinePath> d = generator->chunkComputers[3];

    // Reaches frame 62, past the first removal only; the 30 frames after that reach 92, past the
    // second.
    scene.world.RunFrames(kFramesPerSecond / 2 + 2);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    EXPECT_EQ(generator->chunkComputers.size(), 3u);

    scene.world.RunFrames(kFramesPerSecond / 2);
    EXPECT_FALSE(b);
    ASSERT_EQ(generator->chunkComputers.size(), 2u);
    EXPECT_EQ(generator->chunkComputers[0], c);
    EXPECT_EQ(generator->chunkComputers[1], d);
}

TEST(ChunkGeneratorTest, TrafficOnlyWhereAskedAndTheFirstChunkIsMarked) {
    RoadFixture scene;
    const LevelSettings three = RoadFixture::Traffic(3, 3);
    ChunkGenerator* generator = scene.MakeGenerator({scene.Chunk(100.0f, three, scene.Cars(three))});
    // The third chunk keeps its spawner component but switched off, which is why the loop can look
    // the spawner up on all three.
    generator->SpawnChunk(0, false, false, false); // as the test follower asks
    scene.world.RunFrames(2);

    const bool firstChunk[] = {true, false, false};
    const bool traffic[] = {true, true, false};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* spawner = RoadFixture::ChunkOf(generator->chunkComputers[i])->GetComponentInChildren<CarSplineSpawner>();
        EXPECT_EQ(spawner->enabled(), traffic[i]);
        EXPECT_EQ(spawner->spawnCarsOnEnd, firstChunk[i]);
        EXPECT_EQ(RoadFixture::CarsOf(generator->chunkComputers[i]).size(), traffic[i] ? 3u : 0u);
    }
}

TEST(ChunkGeneratorTest, BadTemplatesAreNamedAndLayNothing) {
    RoadFixture scene;
    ChunkGenerator* generator = scene.MakeGenerator({scene.Chunk(100.0f)});
    // Added after the generator has laid its first two chunks, so this template cannot be drawn
    // for them.
    generator->chunks.emplace_back(scene.world.CreateTemplate("Bare"));
    const size_t laid = generator->chunkComputers.size();
    const glm::vec3 spawnPos = generator->spawnPos;
    scene.world.Frame(); // the chunks laid so far settle: their pickups roll whether they stay
    // Counted once the Bare template exists, so only objects left behind by the failed calls could
    // change the number.
    const int objects = scene.world.liveObjectCount();

    generator->SpawnChunk(1, true, true, false);
    generator->SpawnChunk(7, true, true, false);
    // Two game seconds, twice the removal delay, so a removal wrongly ordered by either call would
    // show.
    scene.world.RunFrames(2 * kFramesPerSecond);

    EXPECT_TRUE(scene.log->Contains("chunk template Bare has no spline path"));
    EXPECT_TRUE(scene.log->Contains("no chunk template 7"));
    EXPECT_EQ(generator->chunkComputers.size(), laid) << "and nothing old is removed for them";
    EXPECT_EQ(generator->spawnPos, spawnPos);
    EXPECT_EQ(scene.world.liveObjectCount(), objects);
}

// The laid road measured along itself, from where a point stands over it (by its z, whatever its height and x):
// across the joins of chunks, up and down their hills, before the road's start and past its end.
TEST(ChunkGeneratorTest, TheLaidRoadIsMeasuredAlongItFromWhereAPointStandsOverIt) {
    RoadFixture scene;
    const glm::vec3 origin(3.0f, -2.0f, 50.0f);
    ChunkGenerator* flat = scene.MakeGenerator({scene.Chunk(100.0f)}, origin); // chunks over z 50..150..250
    struct Case {
        float z;
        double along;
        float ahead;       // the laid road from z on
        glm::vec3 reached; // the road point `along` from z
    };
    // The road ends at z 250, so from 80 there are 170 ahead and from 300 there are -50. Beyond
    // either end the distance runs on as if the road were straight: from 20, 60 along reaches 80.
    // Only the point reached is held to the road: 80 - 100 would be -20 and becomes 50.
    const Case cases[] = {
        {80.0f, 100.0, 170.0f, {3.0f, -2.0f, 180.0f}},  // into the second chunk
        {180.0f, -60.0, 70.0f, {3.0f, -2.0f, 120.0f}},  // back into the first
        {20.0f, 60.0, 230.0f, {3.0f, -2.0f, 80.0f}},    // from before the start
        {80.0f, -100.0, 170.0f, {3.0f, -2.0f, 50.0f}},  // kept to the start
        {80.0f, 500.0, 170.0f, {3.0f, -2.0f, 250.0f}},  // and to the end
        {300.0f, -80.0, -50.0f, {3.0f, -2.0f, 220.0f}}, // from past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from z " + std::to_string(c.z) + ", " + std::to_string(c.along) + " along");
        const glm::vec3 from(-7.0f, 12.0f, c.z); // beside the road and over it
        EXPECT_NEAR(flat->RoadAhead(from), c.ahead, 1e-3);
        EXPECT_NEAR(glm::distance(flat->PointAlongRoad(from, c.along), c.reached), 0.0f, 1e-3f);
    }

    // Over hills the road is longer than the z it spans, and its points are where its path is.
    RoadFixture hills;
    ChunkGenerator* hilly = hills.MakeGenerator({ChunkTemplates::Make(
        hills.world, test::ShippedTuning(), {"Hills", 100.0f, 2, 5.0f}, RoadFixture::Traffic(0, 0), {})});
    const SplinePath& first = *hilly->chunkComputers[0];
    const SplinePath& second = *hilly->chunkComputers[1];
    const double length = first.CalculateLength();
    // Makes sure that the hills really lengthen the path; on a nearly flat one the checks below
    // could not tell distance along the road from distance in z.
    ASSERT_GT(length, 100.5);
    EXPECT_NEAR(hilly->RoadAhead({0.0f, 0.0f, 0.0f}), length + second.CalculateLength(), 1e-3);
    for (double along : {30.0, 80.0, length + 20.0}) {
        // Works out the expected point from the paths alone: a distance beyond the first path's
        // length is measured from the start of the second.
        const glm::vec3 expected = along < length ? first.EvaluatePosition(first.PercentAtDistance(along))
                                                  : second.EvaluatePosition(second.PercentAtDistance(along - length));
        EXPECT_NEAR(glm::distance(hilly->PointAlongRoad({0.0f, 9.0f, 0.0f}, along), expected), 0.0f, 1e-3f) << along;
    }
    // A quarter of the way along the first path leaves three quarters of it ahead, plus the whole
    // second path.
    const glm::vec3 crest = first.EvaluatePosition(first.PercentAtDistance(length / 4.0));
    EXPECT_NEAR(hilly->RoadAhead(crest), 0.75 * length + second.CalculateLength(), 0.05)
        << "measured from the point's place along the road, not its nearest";

    // With no paths the road ahead is 0 and the point asked about comes back unchanged.
    hilly->chunkComputers.clear(); // no road at all
    EXPECT_EQ(hilly->RoadAhead(crest), 0.0);
    EXPECT_EQ(hilly->PointAlongRoad(crest, 10.0), crest);
}

} // namespace
} // namespace lr

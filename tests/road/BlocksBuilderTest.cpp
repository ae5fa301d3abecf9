/*
 * Checks a treadmill road that stays in place while a follower rides it: at each end reached, the
 * blocks move back one length, the rear one is destroyed and a new one is laid ahead. Treadmill
 * boots a small scene whose registration function fills its builder and follower pointers, so
 * these are good only while that scene is loaded. The tests then cause shifts either by running
 * frames or by calling OnPlayerFollowerEndReached directly, and compare block places, path
 * ownership and the shift count.
 */
#include "road/BlocksBuilder.h"

#include "platform/PlatformServices.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "road/RoadBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace lr {
namespace {

constexpr float kLength = 99.9f; // a box 100 long

// A treadmill under a "Road" parent: the start block at z = 20, its path 99.9 long, and a follower riding it at
// 50 units a second.
struct Treadmill {
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    World world;
    BlocksBuilder* builder = nullptr;
    SplineFollower* follower = nullptr;

    Treadmill() {
        RegisterPlatformServices(world);
        world.log().AddSink(log);
        // The function writes builder and follower through the captured this, so a Treadmill must
        // stay where it was constructed; a copy would leave the function filling the old object.
        world.scenes().Register("Treadmill", [this](World& w) {
            GameObject* road = w.CreateObject("Road");
            // The parent stands off the origin, so a copy laid with local and world places mixed
            // up would miss the x of -30 that the tests expect.
            road->transform().SetPosition({-30.0f, 0.0f, 0.0f});
            GameObject* block = w.CreateObject("RoadBlock", &road->transform());
            block->transform().SetPosition({-30.0f, 0.0f, 20.0f});
            auto* roadBlock = block->AddComponent<RoadBlock>();
            GameObject* spline = w.CreateObject("Spline", &block->transform());
            roadBlock->spline =
                spline->AddComponent<SplinePath>(std::vector<glm::vec3>{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, kLength}});
            // The box is 100 deep while the blocks are laid 99.9 apart, so neighbouring boxes
            // overlap by 0.1.
            spline->AddComponent<BoxCollider>(glm::vec3(10.0f, 0.5f, 100.0f));

            GameObject* rider = w.CreateObject("Rider");
            follower = rider->AddComponent<SplineFollower>();
            follower->spline = roadBlock->spline;
            follower->followSpeed = 50.0f;
            builder = w.CreateObject("BlocksBuilder")->AddComponent<BlocksBuilder>();
            builder->StartRoadBlock = roadBlock;
            builder->PlayerFollower = follower;
        });
        world.Boot("Treadmill");
        world.Frame();
    }

    // Searches afresh on each call, since a shift destroys one block and creates another; the raw
    // pointers should not be kept across frames.
    std::vector<RoadBlock*> Blocks() const { return world.FindAll<RoadBlock>(); }
    static float Z(const Ref<RoadBlock>& block) { return block->transform().position().z; }
};

TEST(BlocksBuilderTest, TheTreadmillLaysABlockBehindAndAheadOfTheStartBlock) {
    Treadmill road;
    ASSERT_EQ(road.Blocks().size(), 3u);
    EXPECT_FLOAT_EQ(Treadmill::Z(road.builder->StartRoadBlock), 20.0f);
    EXPECT_FLOAT_EQ(Treadmill::Z(road.builder->NextRoadBlock), 20.0f + kLength);
    EXPECT_FLOAT_EQ(Treadmill::Z(road.builder->PreviousRoadBlock), 20.0f - kLength);
    for (const Ref<RoadBlock>* block : {&road.builder->NextRoadBlock, &road.builder->PreviousRoadBlock}) {
        EXPECT_EQ((*block)->transform().parent(), road.builder->StartRoadBlock->transform().parent());
        EXPECT_EQ((*block)->transform().position().x, -30.0f);
        EXPECT_NE((*block)->spline, road.builder->StartRoadBlock->spline) << "each copy rides its own path";
        EXPECT_FLOAT_EQ((*block)->Length(), kLength);
    }
    // The scene function sets neither of these on the follower.
    EXPECT_TRUE(road.follower->autoStartPosition);
    EXPECT_EQ(road.follower->wrapMode, SplineFollower::WrapMode::Default);
    EXPECT_EQ(BlocksBuilder::Instance(road.world), road.builder);
}

TEST(BlocksBuilderTest, EachEndOfTheBlockShiftsTheBlocksBackAndTheFollowerRestartsAtTheRidingPlace) {
    Treadmill road;
    // Held as Ref because a shift destroys the rear block: the Ref then tests false, where a raw
    // pointer would dangle.
    Ref<RoadBlock> start = road.builder->StartRoadBlock;
    Ref<RoadBlock> ahead = road.builder->NextRoadBlock;
    Ref<RoadBlock> behind = road.builder->PreviousRoadBlock;
    int frames = 0;
    // The cap of 300 frames ends the loop if no shift ever comes.
    while (road.builder->shifts() == 0 && frames < 300) {
        road.world.Frame();
        ++frames;
    }
    ASSERT_EQ(road.builder->shifts(), 1);
    // 99.9 / 50 is 1.998 seconds, or 119.88 frames at 60 a second, so the end is reached in frame
    // 120.
    EXPECT_NEAR(frames, 120, 2) << "99.9 units at 50 a second";
    road.world.Frame();

    EXPECT_FALSE(behind) << "the block behind is destroyed";
    EXPECT_EQ(road.builder->PreviousRoadBlock, start);
    EXPECT_FLOAT_EQ(Treadmill::Z(start), 20.0f - kLength);
    EXPECT_EQ(road.builder->StartRoadBlock, ahead);
    EXPECT_FLOAT_EQ(Treadmill::Z(ahead), 20.0f);
    EXPECT_FLOAT_EQ(Treadmill::Z(road.builder->NextRoadBlock), 20.0f + kLength);
    EXPECT_EQ(road.Blocks().size(), 3u);
    EXPECT_EQ(road.follower->spline, ahead->spline);
    EXPECT_LT(road.follower->transform().position().z, 20.0f + 2.0f) << "back near the start of the riding place";

    // Five more laps of 120 frames each, added to the first shift, make six.
    road.world.RunFrames(5 * 120);
    EXPECT_EQ(road.builder->shifts(), 6);
    EXPECT_EQ(road.Blocks().size(), 3u);
    std::vector<float> zs;
    for (RoadBlock* block : road.Blocks())
        zs.push_back(block->transform().position().z);
    // Sorted so that the checks do not depend on the order in which FindAll returns the blocks.
    std::sort(zs.begin(), zs.end());
    EXPECT_FLOAT_EQ(zs[0], 20.0f - kLength);
    EXPECT_FLOAT_EQ(zs[1], 20.0f);
    EXPECT_FLOAT_EQ(zs[2], 20.0f + kLength);
}

TEST(BlocksBuilderTest, ShiftsAreAnnouncedOnlyToSubscribers) {
    Treadmill road;
    road.builder->OnPlayerFollowerEndReached(); // no subscriber: nothing raised, nothing fails
    int heard = 0;
    road.builder->BlocksWereReplaced.Connect(*road.builder, [&](BlocksBuilder&) { ++heard; });
    road.builder->OnPlayerFollowerEndReached();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(road.builder->shifts(), 2);
}

TEST(BlocksBuilderTest, TheRememberedBuilderIsForgottenWithItsScene) {
    Treadmill road;
    EXPECT_EQ(BlocksBuilder::Instance(road.world), road.builder);
    road.world.scenes().Register("Empty", [](World&) {});
    // From here on road.builder points into the unloaded scene and must not be dereferenced.
    road.world.LoadScene("Empty");
    road.world.Frame();
    EXPECT_EQ(BlocksBuilder::Instance(road.world), nullptr);
}

} // namespace
} // namespace lr

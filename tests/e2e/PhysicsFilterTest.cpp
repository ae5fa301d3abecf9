#include "app/StateReport.h"
#include "platform/PlatformServices.h"
#include "platform/core/CaptureSink.h"
#include "platform/core/ReplayFile.h"
#include "platform/core/ReplayInput.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/SceneCatalog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace lr {
namespace {

// Level 12 ridden through its traffic with the screen held: the rider knocks cars out of its way (they fall and
// spin under the physics), catches the enemies one after another among their bombs and beats them in their
// damage zones, and in the end wins the level.
constexpr const char* kRide = R"(lanerider-replay 1
frame 30 press StartButton
frame 60 down 270 700
)";

struct RunResult {
    std::vector<std::string> log;
    std::string state;
    int pairs = 0;
};

// The run as the program makes it headless, in this process so that the physics can be told to keep every pair.
RunResult Play(int frames, bool keepEveryPair) {
    std::string error;
    std::optional<Replay> replay = ReplayFile::Parse(kRide, GameReplayNames(), &error);
    EXPECT_TRUE(replay) << error;
    World world(1);
    RegisterPlatformServices(world);
    auto log = std::make_shared<CaptureSink>();
    world.log().AddSink(log);
    world.store().Set("level", 12);
    world.SetInputSource(std::make_shared<ReplayInput>(*replay));
    world.System<PhysicsWorld>().SetKeepEveryPair(keepEveryPair);
    RegisterScenes(world.scenes());
    EXPECT_TRUE(world.Boot("Boot"));
    world.RunFrames(frames);
    return {log->lines(), DescribeState(world).dump(2), world.System<PhysicsWorld>().pairCount()};
}

// What the pair filter leaves out is only what nothing reads: the game plays the same, line for line and field
// for field. LR_PAIR_CHECK_FRAMES sets a longer run (36000 for ten minutes of game, in which the level is won).
TEST(PhysicsFilterTest, Level12PlaysTheSameWhenEveryPairIsTested) {
    int frames = 10000; // the first enemy is beaten a little before
    if (const char* asked = std::getenv("LR_PAIR_CHECK_FRAMES"))
        frames = std::max(1, std::atoi(asked));

    RunResult filtered = Play(frames, false);
    RunResult everyPair = Play(frames, true);

    EXPECT_THAT(filtered.log, ::testing::Contains("Starting game"));
    auto spawned = std::count_if(filtered.log.begin(), filtered.log.end(),
                                 [](const std::string& line) { return line.starts_with("Spawn new enemy"); });
    EXPECT_GE(spawned, 2) << "an enemy was beaten in its damage zone";
    EXPECT_EQ(filtered.log, everyPair.log);
    EXPECT_EQ(filtered.state, everyPair.state);
    EXPECT_LT(filtered.pairs, everyPair.pairs);
}

} // namespace
} // namespace lr

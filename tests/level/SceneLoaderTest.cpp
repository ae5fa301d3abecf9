/*
 * Follows the level loader from the boot scene into the stored level and on to the next one.
 * MakeWorld gives a world whose boot scene holds a SceneLoader, and the tests set the stored level
 * and cycle before Boot, because the launch reads them. Frames are then run one at a time or in
 * small counts, since a requested load takes effect at the end of a frame. The results are read
 * from the active scene name, the store and the captured log.
 */
#include "level/SceneLoader.h"

#include "level/PrefsKeys.h"
#include "platform/PlatformServices.h"
#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <climits>

#include <memory>
#include <optional>

namespace lr {
namespace {

// A world with the boot scene and the twelve level scenes, each level scene empty.
std::unique_ptr<World> MakeWorld(std::shared_ptr<CaptureSink> log) {
    auto world = std::make_unique<World>();
    RegisterPlatformServices(*world);
    // The world gets one reference to the sink while the caller keeps its own, so a test can read
    // the lines after the world has logged them.
    world->log().AddSink(std::move(log));
    world->scenes().Register("Boot", [](World& w) { w.CreateObject("SceneLoader")->AddComponent<SceneLoader>(); });
    for (int level = 1; level <= SceneLoader::kLevelsInCycle; ++level) {
        // The names come from the loader's own LevelSceneName, so the registered scenes match what
        // it will ask for.
        world->scenes().Register(SceneLoader::LevelSceneName(level), [](World& w) { w.CreateObject("Level"); });
    }
    return world;
}

class SceneLoaderTest : public ::testing::Test {
protected:
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    // Members are initialised in the order they are declared: MakeWorld needs log, and the
    // reference below needs worldPtr. Reordering them would use a member before it is set.
    std::unique_ptr<World> worldPtr = MakeWorld(log);
    World& world = *worldPtr;
};

TEST_F(SceneLoaderTest, LaunchLoadsTheStoredLevelAsynchronouslyAFrameAfterBoot) {
    struct Case {
        std::optional<int> stored;
        std::string loaded;
    };
    // No stored level starts at Level1, 5 is an ordinary level, and 12 is the last one that has a
    // scene.
    const Case cases[] = {{std::nullopt, "Level1"}, {5, "Level5"}, {12, "Level12"}};
    for (const Case& c : cases) {
        // A new world for each case, so that no stored level or active scene carries over from the
        // case before.
        std::unique_ptr<World> made = MakeWorld(log);
        World& w = *made;
        if (c.stored)
            w.store().Set(PrefsKeys::level, *c.stored);
        w.Boot("Boot");
        w.RunFrames(2); // frame 0 starts the routine, frame 1 asks for the load
        EXPECT_EQ(w.activeSceneName(), "Boot");
        w.Frame(); // the asynchronous load completes at the end of frame 2
        EXPECT_EQ(w.activeSceneName(), c.loaded);
        EXPECT_NE(w.FindFirst<SceneLoader>(), nullptr) << "the loader outlives the boot scene";
    }
}

TEST_F(SceneLoaderTest, AStoredLevelWithoutASceneFallsBackToTheFirstLevelAndSaysSo) {
    world.store().Set(PrefsKeys::level, 40);
    world.Boot("Boot");
    // Three frames cover the whole launch: start the routine, ask for the load, and complete it.
    world.RunFrames(3);
    EXPECT_EQ(world.activeSceneName(), "Level1");
    EXPECT_EQ(log->Count("Stored level 40"), 1);
    EXPECT_EQ(world.store().Get(PrefsKeys::level), 40) << "kept until the next level is won";
}

TEST_F(SceneLoaderTest, NextLevelAdvancesAndWrapsWithACycle) {
    struct Case {
        std::optional<int> level;
        std::optional<int> cycle;
        int nextLevel;
        std::optional<int> nextCycle;
    };
    // Below 12 the level goes up by one and the cycle is left alone: 11 with cycle 3 gives 12 with
    // cycle 3. From 12 it wraps to 1 and the cycle goes up, with a missing cycle counting as 0, so
    // it becomes 1, and 4 becomes 5. A missing level counts as 1 and leads to 2.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 2, std::nullopt},
        {1, std::nullopt, 2, std::nullopt},
        {11, 3, 12, 3},
        {12, std::nullopt, 1, 1},
        {12, 4, 1, 5},
    };
    for (const Case& c : cases) {
        std::unique_ptr<World> made = MakeWorld(log);
        World& world = *made;
        if (c.level)
            world.store().Set(PrefsKeys::level, *c.level);
        if (c.cycle)
            world.store().Set(PrefsKeys::cycle, *c.cycle);
        world.Boot("Boot");
        world.FindFirst<SceneLoader>()->LoadNextLevel(); // the player moves on before the launch load
        world.Frame();
        EXPECT_EQ(world.activeSceneName(), SceneLoader::LevelSceneName(c.nextLevel));
        EXPECT_EQ(world.store().Get(PrefsKeys::level), c.nextLevel);
        // Presence is checked apart from the value, because a cycle that was never counted must
        // leave no key at all, not a stored 0.
        EXPECT_EQ(world.store().Has(PrefsKeys::cycle), c.nextCycle.has_value());
        if (c.nextCycle) {
            EXPECT_EQ(world.store().Get(PrefsKeys::cycle), *c.nextCycle);
        }
        EXPECT_FALSE(world.store().dirty()) << "flushed";
        EXPECT_TRUE(log->Contains("load level" + std::to_string(c.nextLevel)));
    }
}

// A stored level outside 1..12 was replaced by Level1 at launch; the next level follows the level being played,
// not the bad value, and no cycle is counted for it.
TEST_F(SceneLoaderTest, NextLevelAfterABadStoredLevelFollowsTheLevelBeingPlayed) {
    struct Case {
        int stored;
        std::string playing; // the scene running when the player moves on
        int nextLevel;
    };
    // With 40 stored while Level7 runs, the next level is 8, taken from the scene. With 13 stored
    // while Level12 runs, it wraps to 1 and a cycle is counted. INT_MAX is there because adding
    // one to it would overflow an int.
    const Case cases[] = {
        {0, "Level1", 2},       {40, "Level1", 2}, {-3, "Level1", 2},  {INT_MAX, "Level1", 2},
        {INT_MIN, "Level1", 2}, {40, "Level7", 8}, {13, "Level12", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " stored, playing " + c.playing);
        std::unique_ptr<World> made = MakeWorld(log);
        World& w = *made;
        w.store().Set(PrefsKeys::level, c.stored);
        w.Boot("Boot");
        // The launch has to finish first, so that Level1 is running while the bad value is still
        // in the store.
        w.RunFrames(3);
        ASSERT_EQ(w.activeSceneName(), "Level1");
        if (c.playing != "Level1") {
            w.LoadScene(c.playing);
            w.Frame();
        }
        w.FindFirst<SceneLoader>()->LoadNextLevel();
        w.Frame();
        EXPECT_EQ(w.activeSceneName(), SceneLoader::LevelSceneName(c.nextLevel));
        EXPECT_EQ(w.store().Get(PrefsKeys::level), c.nextLevel);
        EXPECT_EQ(w.store().Has(PrefsKeys::cycle), c.nextLevel == 1) << "a cycle only for a wrap after Level12";
    }
}

// The counts stop at the largest stored value instead of running over.
TEST_F(SceneLoaderTest, ACycleCountAtItsLargestStaysThere) {
    // Level 12 makes the next step a wrap, the case in which the cycle count would go up.
    world.store().Set(PrefsKeys::level, 12);
    world.store().Set(PrefsKeys::cycle, INT_MAX);
    world.Boot("Boot");
    world.FindFirst<SceneLoader>()->LoadNextLevel();
    world.Frame();
    EXPECT_EQ(world.activeSceneName(), "Level1");
    EXPECT_EQ(world.store().Get(PrefsKeys::cycle), INT_MAX);
}

} // namespace
} // namespace lr

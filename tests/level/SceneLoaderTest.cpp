#include "level/SceneLoader.h"

#include "level/PrefsKeys.h"
#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace lr {
namespace {

// A world with the boot scene and the twelve level scenes, each level scene empty.
std::unique_ptr<World> MakeWorld(std::shared_ptr<CaptureSink> log) {
    auto world = std::make_unique<World>();
    world->log().AddSink(std::move(log));
    world->scenes().Register("Boot", [](World& w) { w.CreateObject("SceneLoader")->AddComponent<SceneLoader>(); });
    for (int level = 1; level <= SceneLoader::kLevelsInCycle; ++level) {
        world->scenes().Register(SceneLoader::LevelSceneName(level), [](World& w) { w.CreateObject("Level"); });
    }
    return world;
}

class SceneLoaderTest : public ::testing::Test {
protected:
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    std::unique_ptr<World> worldPtr = MakeWorld(log);
    World& world = *worldPtr;
};

TEST_F(SceneLoaderTest, LaunchLoadsTheStoredLevelAsynchronouslyAFrameAfterBoot) {
    struct Case {
        std::optional<int> stored;
        std::string loaded;
    };
    const Case cases[] = {{std::nullopt, "Level1"}, {5, "Level5"}, {12, "Level12"}};
    for (const Case& c : cases) {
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
        EXPECT_EQ(world.store().Has(PrefsKeys::cycle), c.nextCycle.has_value());
        if (c.nextCycle) {
            EXPECT_EQ(world.store().Get(PrefsKeys::cycle), *c.nextCycle);
        }
        EXPECT_FALSE(world.store().dirty()) << "flushed";
        EXPECT_TRUE(log->Contains("load level" + std::to_string(c.nextLevel)));
    }
}

} // namespace
} // namespace lr

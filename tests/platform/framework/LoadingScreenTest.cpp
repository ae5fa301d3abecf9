/*
 * Drives the loading screen through whole scene changes, frame by frame, in a world that starts on
 * "Menu" with "Play" also registered. One test follows an accepted load until the new scene is in
 * and the screen has gone; the other checks that refused requests change nothing but the log.
 */
#include "platform/framework/LoadingScreen.h"

#include "platform/framework/FrameworkServices.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <memory>

namespace lr {
namespace {

// The frame after `Boot` leaves "Menu" active before a test asks for a load, which is why the
// refusal message can name it.
struct LoadingScene {
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    World world;
    LoadingScene() {
        test::RegisterFrameworkServices(world);
        world.log().AddSink(log);
        world.scenes().Register("Menu", [](World& w) { w.CreateObject("Title"); });
        world.scenes().Register("Play", [](World& w) { w.CreateObject("Track"); });
        world.Boot("Menu");
        world.Frame();
    }
};

TEST(LoadingScreenTest, TheScreenCoversTheLoadAndGoesOnceTheSceneIsInAndItHasShownLongEnough) {
    LoadingScene scene;
    World& world = scene.world;
    ASSERT_TRUE(LoadingScreen::Load(world, "Play"));
    int frames = 0;
    // The cap of 10 frames turns a load that never finishes into a failed check instead of an
    // endless loop.
    while (world.activeSceneName() != "Play" && frames < 10) {
        world.Frame();
        ++frames;
        EXPECT_NE(world.FindFirst<LoadingScreen>(), nullptr);
    }
    EXPECT_EQ(world.activeSceneName(), "Play");
    EXPECT_LE(frames, 2) << "the load itself is quick";
    EXPECT_NE(world.FindObject("Track"), nullptr);

    const int minimumFrames = static_cast<int>(LoadingScreen::kMinimumSeconds * 60.0f);
    // Counts the frames already run, so the world stands one frame short of the minimum here; the
    // two frames after it end one past it, leaving a frame of slack on both sides.
    world.RunFrames(minimumFrames - frames - 1);
    ASSERT_NE(world.FindFirst<LoadingScreen>(), nullptr) << "shown for its minimum";
    world.RunFrames(2);
    EXPECT_EQ(world.FindFirst<LoadingScreen>(), nullptr);
    EXPECT_EQ(world.FindObject("LoadingScreen"), nullptr) << "the whole screen goes";
}

TEST(LoadingScreenTest, AnUnknownSceneOrASecondRequestLeavesThingsAsTheyAre) {
    LoadingScene scene;
    World& world = scene.world;
    EXPECT_FALSE(LoadingScreen::Load(world, "Nowhere"));
    EXPECT_TRUE(scene.log->Contains("LoadingScreen: no scene named \"Nowhere\"; staying on Menu"));
    EXPECT_EQ(world.FindFirst<LoadingScreen>(), nullptr);

    ASSERT_TRUE(LoadingScreen::Load(world, "Play"));
    EXPECT_FALSE(LoadingScreen::Load(world, "Menu"));
    EXPECT_TRUE(scene.log->Contains("already loading Play"));
    world.RunFrames(60);
    EXPECT_EQ(world.activeSceneName(), "Play");
}

} // namespace
} // namespace lr

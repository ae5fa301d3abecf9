/*
 * Plays a scripted button press against the title screen and follows it through the loading screen
 * into the next scene. The input source and both scenes are set up before Boot, and the test then
 * steps the world to just before the press, onto it and past it.
 */
#include "level/StartScreen.h"

#include "platform/core/ScriptedInput.h"
#include "platform/framework/LoadingScreen.h"
#include "platform/framework/RoundScene.h"

#include <gtest/gtest.h>

namespace lr::test {
namespace {

TEST(StartScreenTest, TheMainActionGoesOnThroughTheLoadingScreen) {
    RoundScene scene;
    auto input = std::make_shared<ScriptedInput>();
    input->Key(10, "MainAction");
    scene.world.SetInputSource(input);
    scene.world.scenes().Register(
        "Title", [](World& w) { w.CreateObject("StartScreen")->AddComponent<StartScreen>()->NextLevelName = "Play"; });
    scene.world.scenes().Register("Play", [](World& w) { w.CreateObject("Track"); });
    scene.world.Boot("Title");
    // This runs frames 0 to 9, so the press scripted for frame 10 falls in the single frame run
    // after the check.
    scene.world.RunFrames(10);
    EXPECT_EQ(scene.world.FindFirst<LoadingScreen>(), nullptr) << "waits for the button";
    scene.world.Frame();
    ASSERT_NE(scene.world.FindFirst<LoadingScreen>(), nullptr);
    EXPECT_EQ(scene.world.FindFirst<LoadingScreen>()->sceneName(), "Play");
    scene.world.RunFrames(2);
    EXPECT_EQ(scene.world.activeSceneName(), "Play");
}

} // namespace
} // namespace lr::test

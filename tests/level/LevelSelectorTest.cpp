/*
 * Drives the scene-changing and pause controls by calling LevelSelector's methods directly in a
 * running world. SelectorScene builds a round that holds the selector, and Loading() runs the
 * world past the fade before reading the target scene from the loading screen. The other outcomes
 * are read from the game status, the clock, the store, the sent events and the log.
 */
#include "level/LevelSelector.h"

#include "platform/framework/HighScore.h"
#include "platform/framework/LoadingScreen.h"
#include "platform/framework/RoundScene.h"

#include <gtest/gtest.h>

namespace lr::test {
namespace {

constexpr int kFramesPerSecond = 60;

struct SelectorScene : RoundScene {
    LevelSelector* selector = nullptr;
    SelectorScene() {
        Build([this](LevelManager& level) {
            level.OutroFadeDuration = 0.5f;
            selector = world.CreateObject("Controls")->AddComponent<LevelSelector>();
            selector->LevelName = "StartScreen";
        });
        world.Frame();
    }
    // The scene the loading screen is bringing in once the fade is over, or empty.
    std::string Loading() {
        // Half a second of fade is 60 / 2 = 30 frames; with the two extra, 32 frames run before
        // the loading screen is looked up.
        world.RunFrames(kFramesPerSecond / 2 + 2);
        LoadingScreen* loading = world.FindFirst<LoadingScreen>();
        return loading ? loading->sceneName() : "";
    }
};

TEST(LevelSelectorTest, TheControlsGoToTheirSceneOrRestartThisOneThroughTheLevelManager) {
    SelectorScene go;
    go.selector->GoToLevel();
    EXPECT_EQ(go.Loading(), "StartScreen");

    // The first scene is already leaving for StartScreen, so the restart needs a scene of its own.
    SelectorScene restart;
    restart.selector->RestartLevel();
    EXPECT_EQ(restart.Loading(), "Round");
}

TEST(LevelSelectorTest, ResumeLeavesThePauseAndResetScoreForgetsTheBest) {
    SelectorScene scene;
    scene.game->Pause();
    scene.selector->Resume();
    EXPECT_EQ(scene.game->status(), GameStatus::GameInProgress);
    EXPECT_FLOAT_EQ(scene.world.clock().timeScale(), 1.0f);

    // Stored first, so that the missing key afterwards proves a removal.
    scene.world.store().Set(HighScore::kKey, 300);
    scene.selector->ResetScore();
    EXPECT_FALSE(scene.world.store().Has(HighScore::kKey));
    EXPECT_EQ(scene.world.System<GameEvents>().sentCount("HighScoreReset"), 1);
}

TEST(LevelSelectorTest, WithoutALevelManagerAControlSaysSo) {
    RoundScene scene;
    scene.world.scenes().Register("Bare", [](World& w) { w.CreateObject("Controls")->AddComponent<LevelSelector>(); });
    scene.world.Boot("Bare");
    scene.world.FindFirst<LevelSelector>()->RestartLevel();
    EXPECT_TRUE(scene.log->Contains("LevelSelector on Controls: no level manager to restart with in the scene"));
}

} // namespace
} // namespace lr::test

/*
 * Checks the fader and the game over screen of the interface manager inside a complete RoundScene.
 * Fades advance with the frames that are run, whatever the time scale, while the score texts are
 * filled in when the game over screen is switched on.
 */
#include "platform/framework/InterfaceManager.h"

#include "RoundScene.h"
#include "platform/framework/HighScore.h"

#include <gtest/gtest.h>

namespace lr::test {
namespace {

TEST(InterfaceManagerTest, FadesRunInRealTimeSoThatAPausedSceneCanBeCovered) {
    RoundScene scene;
    scene.Build();
    scene.world.Frame();
    EXPECT_FLOAT_EQ(scene.screen->faderAlpha(), 1.0f) << "a fader keeps its designer alpha until a fade";
    scene.screen->FaderOn(false, 1.0f);
    scene.world.RunFrames(30);
    // 30 of 60 frames are half of the one-second fade, so the alpha has gone from 1 to about 0.5.
    EXPECT_NEAR(scene.screen->faderAlpha(), 0.5f, 0.02f);
    // One frame more than the remaining 30, so that rounding cannot leave the fade just short of
    // its end.
    scene.world.RunFrames(31);
    EXPECT_FLOAT_EQ(scene.screen->faderAlpha(), 0.0f);
    EXPECT_FALSE(scene.screen->Fader->gameObject().activeSelf()) << "a clear fader draws nothing";

    scene.game->Pause();
    // Half a second is 30 frames. The fade finishes although the pause holds game time still.
    scene.screen->FaderOn(true, 0.5f);
    scene.world.RunFrames(31);
    EXPECT_FLOAT_EQ(scene.screen->faderAlpha(), 1.0f);

    scene.screen->FaderOn(false, 0.0f);
    EXPECT_FLOAT_EQ(scene.screen->faderAlpha(), 0.0f) << "at once";
}

TEST(InterfaceManagerTest, TheGameOverScreenShowsTheScoreAndWhetherItBeatTheBest) {
    struct Case {
        int best;
        float points;
        const char* bestText;
    };
    // 57.8 is shown as 57. Against 100 the old best stays on show, against 40 it is a new best,
    // and 0 against 0 is a tie and not a new best.
    const Case cases[] = {{100, 57.8f, "BEST 100"}, {40, 57.8f, "NEW BEST!"}, {0, 0.0f, "BEST 0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bestText);
        RoundScene scene;
        scene.Build();
        GameObject* over = scene.screen->GameOverScreen.get();
        scene.screen->GameOverPointsText = scene.world.CreateObject("Points", &over->transform())->AddComponent<Text>();
        scene.screen->GameOverBestText = scene.world.CreateObject("Best", &over->transform())->AddComponent<Text>();
        // The best score and the points must be set before the screen is switched on, because the
        // texts are written from them within that call.
        scene.world.store().Set(HighScore::kKey, c.best);
        scene.game->SetPoints(c.points);
        scene.screen->SetGameOverScreen(true);
        EXPECT_TRUE(over->activeSelf());
        EXPECT_EQ(scene.screen->GameOverPointsText->text, std::to_string(static_cast<int>(c.points)));
        EXPECT_EQ(scene.screen->GameOverBestText->text, c.bestText);
    }
}

} // namespace
} // namespace lr::test

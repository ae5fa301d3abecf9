/*
 * Drives a GameManager through its statuses and checks what each does to the points, the clock and
 * the stored high score. Points follow the frames that are run, a pause works through the time
 * scale of the world's clock, and the change to GameOver writes the best score to the world's
 * store. The last test uses a whole RoundScene to check that a reset clears the store and sends an
 * event.
 */
#include "platform/framework/GameManager.h"

#include "platform/framework/FrameworkServices.h"

#include "RoundScene.h"
#include "platform/framework/HighScore.h"

#include <gtest/gtest.h>

#include <limits>

namespace lr::test {
namespace {

constexpr int kFramesPerSecond = 60;

// Both conditions are needed: the first case has the right status but the switch off, and the
// others with the switch on gain only in GameInProgress.
TEST(GameManagerTest, PointsGrowOnlyWhileSwitchedOnAndTheGameIsInProgress) {
    World world;
    test::RegisterFrameworkServices(world);
    auto* game = world.CreateObject("GameManager")->AddComponent<GameManager>();
    game->PointsPerSecond = 30;
    struct Step {
        GameStatus status;
        bool automatic;
        float gained; // over one second
    };
    const Step steps[] = {
        {GameStatus::GameInProgress, false, 0.0f}, {GameStatus::BeforeGameStart, true, 0.0f},
        {GameStatus::GameInProgress, true, 30.0f}, {GameStatus::LifeLost, true, 0.0f},
        {GameStatus::GameOver, true, 0.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(StatusName(step.status));
        game->SetStatus(step.status);
        game->AutoIncrementScore(step.automatic);
        // The points carry over from case to case, so each one measures its own gain. 60 frames
        // are one second, worth 30 points at the rate set above.
        const float before = game->points();
        world.RunFrames(kFramesPerSecond);
        EXPECT_NEAR(game->points() - before, step.gained, 0.01f);
    }
}

TEST(GameManagerTest, PauseStopsTimeAndResumingGivesBackTheStatus) {
    World world;
    test::RegisterFrameworkServices(world);
    auto* game = world.CreateObject("GameManager")->AddComponent<GameManager>();
    game->SetStatus(GameStatus::GameInProgress);
    game->Pause();
    // A second pause must not save Paused as the status to go back to, or UnPause would leave the
    // game paused.
    game->Pause(); // twice is once
    EXPECT_EQ(game->status(), GameStatus::Paused);
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.0f);
    game->UnPause();
    EXPECT_EQ(game->status(), GameStatus::GameInProgress);
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 1.0f);

    // Leaving a pause that is not there only makes sure time runs.
    world.clock().SetTimeScale(0.0f);
    // The clock is stopped by hand here while the status is not Paused, so UnPause has no status
    // to restore and only sets the time scale back to 1.
    game->SetStatus(GameStatus::GameOver);
    game->UnPause();
    EXPECT_EQ(game->status(), GameStatus::GameOver);
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 1.0f);
}

// Points are cut to whole numbers before they are compared: 41.9 becomes 41, which beats 40 but
// only ties with 41, and 0.7 becomes 0 and stores nothing. Values too large for an int are stored
// as the largest int, and a value that is not a number leaves the best as it was.
TEST(GameManagerTest, AGameOverStoresTheWholePointsWhenTheyBeatTheBest) {
    struct Case {
        const char* what;
        int stored; // -1: none
        float points;
        int best; // after the game over; -1: none stored
    };
    const Case cases[] = {
        {"a first score", -1, 41.9f, 41},
        {"a better score", 40, 41.9f, 41},
        {"a tie", 41, 41.9f, 41},
        {"a worse score", 90, 41.9f, 90},
        {"no whole point", -1, 0.7f, -1},
        {"a score past the store's range", -1, 1e20f, std::numeric_limits<int>::max()},
        {"not a number", 5, std::numeric_limits<float>::quiet_NaN(), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        test::RegisterFrameworkServices(world);
        if (c.stored >= 0)
            world.store().Set(HighScore::kKey, c.stored);
        // Starts from a store without unsaved changes, so the dirty check at the end speaks only
        // of what the game over wrote.
        world.store().Flush();
        auto* game = world.CreateObject("GameManager")->AddComponent<GameManager>();
        game->SetPoints(c.points);
        game->SetStatus(GameStatus::GameOver);
        // If the second GameOver stored again, the first case would end with 1041 instead of 41.
        game->SetPoints(c.points + 1000.0f);
        game->SetStatus(GameStatus::GameOver); // already over: not stored again
        EXPECT_EQ(world.store().Has(HighScore::kKey), c.best >= 0);
        if (c.best >= 0) {
            EXPECT_EQ(HighScore::Best(world.store()), c.best);
        }
        EXPECT_FALSE(world.store().dirty()) << "flushed";
    }
}

TEST(GameManagerTest, ResettingTheHighScoreForgetsItAndTellsTheGame) {
    RoundScene scene;
    scene.Build();
    scene.world.store().Set(HighScore::kKey, 120);
    int heard = 0;
    // The handler is tied to the game manager of the scene and counts the calls, so sending the
    // event twice would show as well.
    scene.world.System<GameEvents>().Event(HighScore::kResetEvent).Connect(*scene.game, [&](GameManager&) { ++heard; });
    HighScore::Reset(scene.world);
    EXPECT_FALSE(scene.world.store().Has(HighScore::kKey));
    // Best reports 0 when no score is stored, which is why the line above asks for the key itself.
    EXPECT_EQ(HighScore::Best(scene.world.store()), 0);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(scene.log->Contains("Game event HighScoreReset"));
}

} // namespace
} // namespace lr::test

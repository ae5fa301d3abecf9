/*
 * Checks where the spawner puts an enemy, whether that enemy throws bombs, and how the level's
 * count of enemies leads to a win. Placement and bombs are read straight after StartGame or
 * SpawnEnemy, so the rider's place and the templates' values must be set before that call. The
 * count is tested through whole deaths: Beat marks the live enemy destroyed and runs frames until
 * the spawner has let go of it.
 */
#include "enemy/EnemySpawner.h"

#include "enemy/EnemyScene.h"

#include <gtest/gtest.h>

#include <string>

namespace lr::test {
namespace {

TEST(EnemySpawnerTest, TheGameStartPutsARandomEnemyHalfAPathAheadOfTheRider) {
    struct Case {
        int riderPath;
        double rider;
        int path;
        double enemy;
    };
    // The enemy goes 0.5 further than the rider, running over into the next path: 0.7 + 0.5 = 1.2
    // becomes 0.2 of path 1.
    const Case cases[] = {
        {0, 0.3, 0, 0.8},
        {0, 0.5, 0, 1.0}, // 1.0 is not past the end: the end of the rider's path
        {0, 0.7, 1, 0.2},
        // In the second after a hand-over the path just left is still the first laid: the rider rides the second.
        {1, 0.3, 1, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rider at " + std::to_string(c.rider) + " of path " + std::to_string(c.riderPath));
        EnemyWorld w;
        w.rider().follower->spline = w.road().chunkComputers[size_t(c.riderPath)];
        w.rider().follower->SetPercent(c.rider);
        w.controller().StartGame();
        ASSERT_NE(w.enemy(), nullptr);
        GameObject& root = *w.spawner().currentEnemy;
        EXPECT_TRUE(root.activeSelf());
        EXPECT_EQ(w.log->lines()[1], "Spawn new enemy " + root.name());
        EXPECT_EQ(w.enemyFollower().spline.get(), w.road().chunkComputers[c.path].get());
        // No frame runs between placing the rider and this check, so neither has moved and the
        // match can be nearly exact.
        EXPECT_NEAR(w.enemyFollower().percent(), c.enemy, 1e-12);
        // Chunks lie end to end from z = 0, so 0.2 of path 1 is 200 x 1.2 = 240.
        const float expectedZ = kChunkLength * static_cast<float>(c.path + c.enemy);
        EXPECT_NEAR(root.transform().position().z, expectedZ, 1e-3f);
    }
}

TEST(EnemySpawnerTest, ItsEnemiesThrowBombsWhenAskedOrWhenTheirTemplateSaysSo) {
    struct Case {
        bool onTemplate;
        bool asked;
        bool throws;
    };
    for (const Case& c : {Case{false, false, false}, Case{false, true, true}, Case{true, false, true}}) {
        EnemyWorld w;
        w.ForEachTemplate([&](Enemy& enemy) { enemy.spawnBombs = c.onTemplate; });
        w.spawner().SpawnEnemy(c.asked);
        EXPECT_EQ(w.enemy()->spawnBombs, c.throws) << c.onTemplate << c.asked;
        // The enemy's first frame must not overturn what the spawner decided.
        w.world.Frame();
        EXPECT_EQ(w.enemy()->spawnBombs, c.throws);
    }
    EnemyWorld w(3);
    w.controller().StartGame();
    EXPECT_TRUE(w.enemy()->spawnBombs) << "a level with bombs asks for them at the start";
}

// Beats the live enemy and waits for its death to end.
void Beat(EnemyWorld& w) {
    // Kept only to compare addresses; the object may be gone by the time the wait ends.
    GameObject* beaten = w.spawner().currentEnemy.get();
    ASSERT_NE(beaten, nullptr);
    w.enemy()->isDestroyed = true;
    ASSERT_TRUE(w.RunUntil([&] { return w.spawner().currentEnemy.get() != beaten; }, 200));
}

TEST(EnemySpawnerTest, EnemiesComeOneAtATimeAndTheDeathThatFindsOneLeftWinsTheLevel) {
    struct Case {
        int enemies;
        int deathsToWin; // 0: never won
    };
    // A level that starts at 0 goes to -1, -2 and on: no death finds exactly one left, so enemies
    // keep coming and it is never won.
    for (const Case& c : {Case{1, 1}, Case{3, 3}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(c.enemies) + " enemies");
        EnemyWorld w;
        w.spawner().enemiesOnLevel = c.enemies;
        w.Start();
        for (int death = 1; death <= 4; ++death) {
            Beat(w);
            const bool won = death == c.deathsToWin;
            // The start logs one spawn and each death that does not win adds one: with three
            // enemies there are 2, 3 and then still 3 lines after the winning death.
            EXPECT_EQ(w.log->Count("Spawn new enemy "), won ? death : death + 1) << "after death " << death;
            EXPECT_EQ(w.controller().isGameStarted, !won);
            EXPECT_EQ(w.spawner().enemiesOnLevel, c.enemies - death);
            if (won) {
                w.world.Frame();
                EXPECT_EQ(w.enemy(), nullptr) << "no enemy after the last";
                // The win screen does not have to be up at once; it is looked for three seconds
                // after the last death.
                w.RunSeconds(3.0);
                EXPECT_TRUE(w.screens().winUI->activeSelf());
                break;
            }
            EXPECT_NE(w.enemy(), nullptr);
        }
        if (c.deathsToWin == 0) {
            EXPECT_FALSE(w.screens().winUI->activeSelf());
        }
    }
}

} // namespace
} // namespace lr::test

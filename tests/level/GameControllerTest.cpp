/*
 * Drives a level run through preparation, start, hits, healing, pause, revive and restart, and
 * checks the screens, the store, the log and the clock. Opening a level prepares the run from
 * stored values, so a test writes the store first; StartGame then releases the rider. Time moves
 * just when a test runs frames, so the waits after a hit add up to points on one timeline of game
 * seconds. Health doubles as an index: a hit loses the heart numbered by the health left.
 */
#include "level/GameController.h"

#include "platform/core/Application.h"
#include "platform/media/Animator.h"
#include "platform/media/Camera.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace lr::test {
namespace {

// Scale of a world heart at rest. Screen hearts rest at 1, so the two rows need different targets
// when a heart is checked or grown back.
constexpr float kWorldHeart = 0.77586f;
constexpr int kHearts = 3;

class GameControllerTest : public ::testing::Test, public LevelFixture {
protected:
    Image& heart(int i) { return *screens().heartImages[i]; }
    SpriteRenderer& worldHeart(int i) { return *screens().worldHeartSprites[i]; }
    // A started run with its hearts settled.
    void StartRun(int level = 3) {
        OpenLevel(level);
        controller().StartGame();
        world.Advance(0.5);
    }
    void Wait(double seconds) { world.Advance(seconds); }
    bool rowShown() { return screens().worldHeartsContainer->activeSelf(); }
    // Heart i is shown at full size in both rows.
    void ExpectFullHeart(int i) {
        SCOPED_TRACE("heart " + std::to_string(i));
        EXPECT_TRUE(heart(i).enabled());
        EXPECT_FLOAT_EQ(Scale(heart(i)), 1.0f);
        EXPECT_TRUE(worldHeart(i).enabled());
        EXPECT_FLOAT_EQ(Scale(worldHeart(i)), kWorldHeart);
    }
};

TEST_F(GameControllerTest, PreparationShowsTheLevelNumberWithItsCyclesTheStoredCoinsAndTheVersion) {
    struct Case {
        std::optional<int> cycle;
        int level;
        std::optional<int> coins;
        std::string label;
        std::string coinText;
    };
    // The label adds 12 levels for each stored cycle: 2 * 12 + 3 = 27 and 1 * 12 + 12 = 24. A
    // missing cycle counts as 0, as in the first row.
    const Case cases[] = {
        {std::nullopt, 3, std::nullopt, "3", "0"},
        {2, 3, 1250, "27", "1.2k"},
        {0, 5, 1000, "5", "1000"},
        {1, 12, 25500, "24", "25.5k"},
    };
    for (const Case& c : cases) {
        // A fresh world for each case keeps the stored values of one from reaching the next. The
        // keys are set before OpenLevel because the preparation reads them there.
        LevelFixture w;
        if (c.cycle)
            w.world.store().Set(PrefsKeys::cycle, *c.cycle);
        if (c.coins)
            w.world.store().Set(PrefsKeys::coins, *c.coins);
        w.OpenLevel(c.level);
        SCOPED_TRACE("level " + std::to_string(c.level) + " label " + c.label);
        EXPECT_EQ(w.controller().levelCycleIDText->text, c.label);
        EXPECT_EQ(w.screens().coinsMainText->text, c.coinText);
        EXPECT_EQ(w.controller().coins, c.coins.value_or(0));
        EXPECT_EQ(w.controller().currentVersion->text, "Version: " + Application::version());
    }
}

TEST_F(GameControllerTest, PreparationPutsTheRiderOnTheFirstPathAndHoldsItUntilTheStart) {
    OpenLevel(3);
    EXPECT_EQ(follower().spline.get(), world.Singleton<ChunkGenerator>()->chunkComputers[0].get());
    // The level's speed is kept here while the follower is held at 0, and the follower has it
    // again once StartGame returns.
    EXPECT_FLOAT_EQ(controller().defaultPlayerSplineSpeed, level().minSpeed);
    EXPECT_EQ(controller().currentPlayerHealth, kHearts);
    Wait(1.0);
    EXPECT_FLOAT_EQ(follower().followSpeed, 0.0f);
    EXPECT_FLOAT_EQ(rider().transform().position().z, 0.0f);
    EXPECT_FALSE(controller().isGameStarted);

    controller().StartGame();
    EXPECT_TRUE(log->Contains("Starting game"));
    EXPECT_TRUE(controller().isGameStarted);
    EXPECT_FALSE(panel(&UIManager::startMenuUI).activeSelf());
    EXPECT_TRUE(panel(&UIManager::ingameUI).activeSelf());
    EXPECT_TRUE(controller().carSpawner->enabled());
    EXPECT_FLOAT_EQ(follower().followSpeed, level().minSpeed);
    Wait(0.5);
    EXPECT_GT(rider().transform().position().z, 1.0f);
}

// However many cycles are stored, the events name the level number the label shows.
TEST(GameControllerCycleTest, StartSendsTheLevelStartPairForTheShownLevelNumber) {
    struct Case {
        int cycle;
        std::string shown;
    };
    // 2147483647 * 12 + 3 = 25769803767 does not fit in 32 bits, so label and events both need a
    // wider sum.
    for (const Case& c : {Case{1, "15"}, Case{INT_MAX, "25769803767"}}) {
        SCOPED_TRACE(c.shown);
        LevelFixture w;
        w.world.store().Set(PrefsKeys::level, 3);
        w.world.store().Set(PrefsKeys::cycle, c.cycle);
        w.Launch();
        ASSERT_EQ(w.world.activeSceneName(), "Level3");
        EXPECT_EQ(w.controller().levelCycleIDText->text, c.shown);
        w.log->Clear();
        w.controller().StartGame();
        EXPECT_EQ(w.SentEvents(),
                  (std::vector<std::string>{"af_level_" + c.shown + "_start", "fb_level_" + c.shown + "_start"}));
    }
}

// A label that is no number, or one too large to add the cycles to.
TEST(GameControllerEditedSceneTest, ALevelLabelThatIsNoNumberStopsThePreparationAtTheLevelNumber) {
    for (std::string label : {"Level three", "9223372036854775807"}) {
        SCOPED_TRACE(label);
        LevelFixture w(LevelOptions::EditedScene(
            [label](World& world) { world.FindFirst<GameController>(true)->levelCycleIDText->text = label; }));
        // One cycle makes the preparation add 12. 9223372036854775807 is the largest signed 64-bit
        // value, so the sum would overflow; with cycle 0 it would fit.
        w.world.store().Set(PrefsKeys::cycle, 1);
        w.world.store().Set(PrefsKeys::coins, 1250);
        // Five is the count that the rating step resets to 0 while recording the rating, so an
        // untouched 5 and a missing rated key show that this step was not reached.
        w.world.store().Set(PrefsKeys::levelsComplete, 5);
        w.OpenLevel(3);
        EXPECT_TRUE(w.log->Contains("format error: the level label \"" + label + "\""));
        EXPECT_EQ(w.controller().levelCycleIDText->text, label);
        EXPECT_EQ(w.screens().coinsMainText->text, "1.2k") << "the steps before the label are done";
        EXPECT_EQ(w.controller().currentVersion->text, "Version") << "the steps after it are not";
        EXPECT_EQ(w.world.store().Get(PrefsKeys::levelsComplete), 5);
        EXPECT_FALSE(w.world.store().Has(PrefsKeys::rated));
        w.world.Advance(1.0); // and the scene runs on
    }
}

TEST(GameControllerEditedSceneTest, AnEmptyRoadStopsThePreparationAtItsFirstStep) {
    LevelFixture w(
        LevelOptions::EditedScene([](World& world) { world.FindFirst<ChunkGenerator>(true)->chunks.clear(); }));
    // With 1250 stored, a coin text still at "0" shows that the coin step did not run; with
    // nothing stored it would read "0" either way.
    w.world.store().Set(PrefsKeys::coins, 1250);
    w.OpenLevel(3);
    EXPECT_TRUE(w.log->Contains("out of range"));
    // The hold at 0 comes after the step that looks up the first path, so the follower keeps its
    // speed and the health stays at 0 instead of 3.
    EXPECT_FLOAT_EQ(w.follower().followSpeed, w.level().minSpeed) << "nothing else is prepared";
    EXPECT_EQ(w.controller().currentPlayerHealth, 0);
    EXPECT_EQ(w.screens().coinsMainText->text, "0");
    w.world.Advance(1.0);
}

TEST_F(GameControllerTest, RatingBookkeepingResetsTheCountAtFiveAndRecordsTheRatingOnce) {
    struct Case {
        std::optional<int> levelsComplete;
        bool rated;
        std::optional<int> levelsCompleteAfter;
    };
    // Just the exact count 5 is reset: 4 and 6 stay as they are, and a count of 5 is reset even
    // when the rating is already recorded. With no count stored, none is written.
    const Case cases[] = {
        {std::nullopt, false, std::nullopt},
        {4, false, 4},
        {5, false, 0},
        {6, false, 6},
        {4, true, 4},
        {5, true, 0},
        {6, true, 6},
    };
    for (const Case& c : cases) {
        LevelFixture w;
        Store& store = w.world.store();
        if (c.levelsComplete)
            store.Set(PrefsKeys::levelsComplete, *c.levelsComplete);
        if (c.rated)
            store.Set(PrefsKeys::rated, 1);
        w.OpenLevel(1);
        SCOPED_TRACE("levelsComplete " + std::to_string(c.levelsComplete.value_or(-1)) + (c.rated ? " rated" : ""));
        // Get gives 0 for a missing key, so the Has check is what tells an absent count from one
        // reset to 0.
        EXPECT_EQ(store.Has(PrefsKeys::levelsComplete), c.levelsCompleteAfter.has_value());
        EXPECT_EQ(store.Get(PrefsKeys::levelsComplete), c.levelsCompleteAfter.value_or(0));
        EXPECT_EQ(store.Has(PrefsKeys::rated), c.rated || c.levelsComplete == 5);
    }
}

TEST_F(GameControllerTest, AHitShrinksTheLostHeartInBothRowsAndShowsTheWorldRowForAMoment) {
    StartRun();
    controller().GetDamage();
    EXPECT_EQ(controller().currentPlayerHealth, 2);
    EXPECT_EQ(log->Count("Player get damage"), 1);
    EXPECT_TRUE(rider().anim->IsTriggerPending("hit"));
    EXPECT_TRUE(Camera::Main(world)->gameObject().GetComponent<TweenAnimation>()->isPlaying());
    EXPECT_TRUE(rowShown());

    // Times from here on count from the hit. The screen heart goes off between 0.45 and 0.55 s,
    // the world heart, which starts 0.2 s later, between 0.65 and 0.75 s, and the whole row
    // between 1.45 and 1.55 s. Checking on both sides of each point leaves room for the length of
    // a frame.
    Wait(0.1);
    EXPECT_LT(Scale(heart(2)), 1.0f);
    EXPECT_FLOAT_EQ(Scale(worldHeart(2)), kWorldHeart) << "the world heart waits 0.2 s";
    Wait(0.2); // 0.3 s
    EXPECT_LT(Scale(worldHeart(2)), kWorldHeart);
    Wait(0.15); // 0.45 s
    EXPECT_TRUE(heart(2).enabled());
    Wait(0.1); // 0.55 s
    EXPECT_FALSE(heart(2).enabled());
    EXPECT_TRUE(worldHeart(2).enabled());
    Wait(0.1); // 0.65 s
    EXPECT_TRUE(worldHeart(2).enabled());
    Wait(0.1); // 0.75 s
    EXPECT_FALSE(worldHeart(2).enabled());
    EXPECT_TRUE(rowShown());
    Wait(0.7); // 1.45 s
    EXPECT_TRUE(rowShown());
    Wait(0.1); // 1.55 s
    EXPECT_FALSE(rowShown());

    for (int i = 0; i < 2; ++i) {
        ExpectFullHeart(i);
    }
}

TEST_F(GameControllerTest, TheLastHeartKillsTheRiderAndLaterHitsChangeNothing) {
    StartRun();
    controller().GetDamage();
    Wait(0.1);
    controller().GetDamage();
    Wait(0.1);
    controller().GetDamage();
    EXPECT_EQ(controller().currentPlayerHealth, 0);
    EXPECT_FALSE(rider().enabled()) << "the rider dies in the same call";
    EXPECT_FLOAT_EQ(follower().followSpeed, 0.0f);

    // Taken after the fatal hit, while the shrinks it started are still under way. The fourth hit
    // must leave both counts alone, which also catches work that would change nothing visible yet.
    const int tweens = world.System<TweenSystem>().activeCount();
    const int routines = world.routines().count();
    controller().GetDamage();
    EXPECT_EQ(controller().currentPlayerHealth, 0);
    EXPECT_EQ(log->Count("Player get damage"), 3);
    EXPECT_EQ(world.System<TweenSystem>().activeCount(), tweens);
    EXPECT_EQ(world.routines().count(), routines);

    Wait(0.6);
    EXPECT_FALSE(heart(0).enabled());
    EXPECT_TRUE(controller().isGameStarted) << "a dead rider's run stays started";
}

TEST_F(GameControllerTest, AHealBeforeTheShrinkEndsKeepsTheHealedHeartVisible) {
    StartRun();
    controller().GetDamage();
    Wait(0.1);
    // What the heal pickup does: the heart at the current health comes back, then the health grows.
    TweenSystem& tweens = world.System<TweenSystem>();
    // Health 2 is the index of the lost heart, so it is read before it grows back to 3.
    int healed = controller().currentPlayerHealth;
    heart(healed).SetEnabled(true);
    tweens.ScaleTo(heart(healed).transform(), 1.0f, 0.4f);
    worldHeart(healed).SetEnabled(true);
    tweens.ScaleTo(worldHeart(healed).transform(), kWorldHeart, 0.4f);
    controller().currentPlayerHealth += 1;

    // This ends 2.1 s after the hit, past the points at which the hit alone would switch off the
    // screen heart (about 0.5 s) and the world heart (about 0.7 s). A leftover of the hit that hid
    // a healed heart would show here.
    Wait(2.0);
    EXPECT_EQ(controller().currentPlayerHealth, kHearts);
    for (int i = 0; i < kHearts; ++i) {
        ExpectFullHeart(i);
    }
}

TEST_F(GameControllerTest, PauseStopsTheClockWithItsTweensAndRoutinesAndResumeRestartsIt) {
    StartRun();
    controller().GetDamage();
    Wait(0.1);
    const int popsBefore = pops();
    controller().PauseGame();
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.0f);
    EXPECT_TRUE(panel(&UIManager::pauseUI).activeSelf());
    EXPECT_FALSE(panel(&UIManager::ingameUI).activeSelf());
    EXPECT_TRUE(rider().isStunned);
    EXPECT_EQ(pops(), popsBefore + 1);

    const float heartScale = Scale(heart(2));
    const double time = world.clock().time();
    const float riderZ = rider().transform().position().z;
    // With the time scale at 0 these 3 s add no game time. If the clock ran, they would finish
    // both shrinks and hide the row, which a hit does within 1.6 s.
    Wait(3.0);
    EXPECT_EQ(world.clock().time(), time);
    EXPECT_FLOAT_EQ(Scale(heart(2)), heartScale);
    EXPECT_TRUE(heart(2).enabled());
    EXPECT_TRUE(rowShown());
    EXPECT_FLOAT_EQ(Scale(worldHeart(2)), kWorldHeart) << "the routine is still in its first wait";
    EXPECT_FLOAT_EQ(rider().transform().position().z, riderZ);

    controller().UnpauseGame();
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 1.0f);
    EXPECT_FALSE(panel(&UIManager::pauseUI).activeSelf());
    EXPECT_TRUE(panel(&UIManager::ingameUI).activeSelf());
    EXPECT_FALSE(rider().isStunned);
    EXPECT_EQ(pops(), popsBefore + 2);

    Wait(0.5); // 0.6 game seconds after the hit
    EXPECT_FALSE(heart(2).enabled());
    Wait(0.8); // 1.4
    EXPECT_TRUE(rowShown());
    Wait(0.2); // 1.6
    EXPECT_FALSE(rowShown());
}

TEST_F(GameControllerTest, ReviveBringsBackEveryHeartAtFullSize) {
    StartRun();
    // No time passes between the hits, so health goes 3, 2, 1, 0 at once and the shrinks of the
    // hearts overlap.
    for (int i = 0; i < kHearts; ++i)
        controller().GetDamage();
    // Long enough for the game over screen to be up and the shrinks to end, so the revive has to
    // enable the screen hearts again and not just stop their tweens.
    Wait(1.6);
    ASSERT_TRUE(panel(&UIManager::gameOverUI).activeSelf());

    controller().RevivePlayer();
    EXPECT_EQ(controller().currentPlayerHealth, kHearts);
    Wait(0.25);
    for (int i = 0; i < kHearts; ++i) {
        ExpectFullHeart(i);
    }
    EXPECT_FALSE(panel(&UIManager::gameOverUI).activeSelf());
    EXPECT_TRUE(panel(&UIManager::ingameUI).activeSelf());
    EXPECT_TRUE(rider().enabled());
}

TEST_F(GameControllerTest, RestartFromThePauseScreenReloadsTheLevelWithTheClockRunning) {
    world.store().Set(PrefsKeys::level, 3);
    Launch();
    controller().StartGame();
    Wait(0.5);
    controller().PauseGame();
    log->Clear();
    controller().RestartLevel();
    EXPECT_EQ(SentEvents(), (std::vector<std::string>{"af_level_3_restart", "fb_level_3_restart"}));

    world.Frame(); // the scene is replaced at the end of this frame
    world.Frame(); // and the new run is prepared in the next
    EXPECT_EQ(world.activeSceneName(), "Level3");
    // The pause had set the time scale to 0; were it still 0, the reloaded run would stand still
    // after StartGame.
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 1.0f);
    EXPECT_FALSE(controller().isGameStarted);
    EXPECT_TRUE(panel(&UIManager::startMenuUI).activeSelf());
    EXPECT_FALSE(panel(&UIManager::pauseUI).activeSelf());

    controller().StartGame();
    Wait(0.5);
    EXPECT_GT(rider().transform().position().z, 1.0f) << "the reloaded run can be played";
}

} // namespace
} // namespace lr::test

/*
 * Exercises the level's screens through a full LevelFixture world: the game-over countdown, the
 * settings and shop buttons, and the move to the next level. A test opens or launches a level,
 * calls the controller or UIManager as the game would, and lets time pass with Wait or single
 * frames. Effects are read from panel visibility, the bar's fill, the store, the sent events and
 * the number of vibrations.
 */
#include "level/UIManager.h"

#include "platform/ui/Image.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <string>

namespace lr::test {
namespace {

class UIManagerTest : public ::testing::Test, public LevelFixture {
protected:
    void Wait(double seconds) { world.Advance(seconds); }
    float bar() { return screens().gameOverCountdown->fillAmount(); }
    bool gameOverShown() { return panel(&UIManager::gameOverUI).activeSelf(); }

    // The last heart goes; returns the game seconds until the game-over screen showed.
    double DieAndWaitForGameOver() {
        // The health is read once, before the loop, because it is the number of hits to deal and
        // each hit changes the live value.
        for (int i = controller().currentPlayerHealth; i > 0; --i)
            controller().GetDamage();
        const double died = world.clock().time();
        // The limit of 200 frames ends the wait if the screen never shows; the caller then sees a
        // wrong time instead of a test that hangs.
        for (int frames = 0; frames < 200 && !gameOverShown(); ++frames)
            world.Frame();
        return world.clock().time() - died;
    }
};

TEST_F(UIManagerTest, GameOverShowsAFullBarThatDrainsInThreeSecondsAndStaysEmpty) {
    OpenLevel(3);
    controller().StartGame();
    Wait(0.5);
    // The screen is only looked for after whole frames, so the 1.5 seconds are checked with a
    // tolerance.
    EXPECT_NEAR(DieAndWaitForGameOver(), 1.5, 0.02);
    EXPECT_FALSE(panel(&UIManager::ingameUI).activeSelf());
    EXPECT_FLOAT_EQ(bar(), 1.0f);
    EXPECT_TRUE(screens().countdown());

    // Half of the three seconds leaves 1.5 on the clock and 1.5 / 3 = 0.5 of the bar.
    Wait(1.5);
    EXPECT_NEAR(bar(), 0.5f, 1e-3f);
    EXPECT_NEAR(screens().timeLeft(), 1.5f, 1e-3f);
    Wait(1.5);
    EXPECT_NEAR(bar(), 0.0f, 1e-3f);
    // Five seconds have now passed since the screen showed, so the time left is about 3 - 5 = -2,
    // while the fill stops at 0.
    Wait(2.0);
    EXPECT_FLOAT_EQ(bar(), 0.0f);
    EXPECT_LT(screens().timeLeft(), -1.9f) << "the time left keeps falling";
    EXPECT_TRUE(gameOverShown()) << "the screen stays as it is";
    EXPECT_TRUE(screens().countdown());

    // A revive hides the screen; the next death shows the bar full again.
    controller().RevivePlayer();
    EXPECT_FALSE(gameOverShown());
    Wait(2.5);
    EXPECT_NEAR(DieAndWaitForGameOver(), 1.5, 0.02);
    EXPECT_FLOAT_EQ(bar(), 1.0f);
}

TEST_F(UIManagerTest, SwitchingTheSettingsTwiceLeavesThePanelAsItWasWithTwoShortVibrations) {
    OpenLevel(3);
    // Vibrations are compared with the count at this point, so those made while the level opened
    // do not matter.
    const int popsBefore = pops();
    screens().SwitchSettings();
    EXPECT_TRUE(panel(&UIManager::settingsPanel).activeSelf());
    screens().SwitchSettings();
    EXPECT_FALSE(panel(&UIManager::settingsPanel).activeSelf());
    EXPECT_EQ(pops(), popsBefore + 2);
}

TEST_F(UIManagerTest, TheShopOnlySendsItsAnalyticsPair) {
    world.store().Set(PrefsKeys::coins, 300);
    Launch();
    // Both snapshots are taken after the launch, so what the launch itself stores or vibrates is
    // not blamed on the shop.
    const std::map<std::string, int, std::less<>> stored = world.store().values();
    const size_t haptics = world.System<HapticsSdk>().requests().size();
    log->Clear();

    screens().OpenShop();
    world.Frame();
    EXPECT_EQ(SentEvents(), (std::vector<std::string>{"af_shop_button_clicked", "fb_shop_button_clicked"}));
    EXPECT_EQ(world.store().values(), stored);
    EXPECT_EQ(world.System<HapticsSdk>().requests().size(), haptics);
    EXPECT_TRUE(panel(&UIManager::startMenuUI).activeSelf());
    for (auto field : {&UIManager::gameOverUI, &UIManager::winUI, &UIManager::pauseUI, &UIManager::ingameUI,
                       &UIManager::starContainer, &UIManager::settingsPanel})
        EXPECT_FALSE(panel(field).activeSelf());
    EXPECT_EQ(world.activeSceneName(), "Level1");
}

TEST_F(UIManagerTest, NextLevelCountsTheLevelAndLoadsTheNextOne) {
    struct Case {
        std::optional<int> levelsComplete;
        int after;
    };
    // A missing count is taken as 0 and becomes 1, 4 becomes 5, and INT_MAX stays where it is
    // instead of overflowing.
    for (const Case& c : {Case{std::nullopt, 1}, Case{4, 5}, Case{INT_MAX, INT_MAX}}) {
        // Each case launches in a fixture of its own, because the one before has already moved to
        // Level2 and changed its store.
        LevelFixture w;
        if (c.levelsComplete)
            w.world.store().Set(PrefsKeys::levelsComplete, *c.levelsComplete);
        w.Launch();
        ASSERT_EQ(w.world.activeSceneName(), "Level1");
        const int popsBefore = w.pops();

        w.screens().NextLevel();
        // Checked before the next frame runs: the counts are stored and flushed within the
        // NextLevel call itself, while the scene changes only at the frame below.
        EXPECT_EQ(w.world.store().Get(PrefsKeys::levelsComplete), c.after);
        EXPECT_EQ(w.world.store().Get(PrefsKeys::level), 2);
        EXPECT_FALSE(w.world.store().dirty()) << "the level loader flushed the store";
        EXPECT_EQ(w.pops(), popsBefore + 1);
        w.world.Frame();
        EXPECT_EQ(w.world.activeSceneName(), "Level2");
        EXPECT_TRUE(w.log->Contains("load level2"));
    }
}

} // namespace
} // namespace lr::test

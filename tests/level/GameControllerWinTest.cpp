#include "level/GameController.h"

#include "enemy/EnemyScene.h"
#include "level/PrefsKeys.h"
#include "platform/core/Transform.h"
#include "platform/media/Camera.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lr::test {
namespace {

// A level run of one enemy, played up to the moment the beaten enemy's death ends and the win begins.
struct WonRun : EnemyWorld {
    explicit WonRun(const std::function<void(Store&)>& stored = {}, int coinsPicked = 0) {
        if (stored)
            stored(world.store());
        Start();
        controller().coinsCollected = coinsPicked;
        enemy()->isDestroyed = true;
        EXPECT_TRUE(RunUntil([&] { return !controller().isGameStarted; }, 200));
        winStart = world.clock().time();
    }
    // Runs until `seconds` game seconds after the win began.
    void RunTo(double seconds) {
        while (world.clock().time() - winStart < seconds - 1e-6)
            world.Frame();
    }
    std::string earnedText() { return screens().coinsCollectedWin->text; }
    std::string totalText() { return screens().coinsTotalWin->text; }
    int stored() { return world.store().Get(PrefsKeys::coins); }

    double winStart = 0;
};

TEST(GameControllerWinTest, TheWinEarnsTwoCoinsAPickupAndAHundredALevelAndPerCycleAndTheRewardDoublesIt) {
    struct Shown {
        std::string earned;
        std::string total;
        int stored;
    };
    struct Case {
        std::optional<int> cycle;
        std::optional<int> coins;
        int picked;
        Shown won, rewarded, rewardedTwice;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, 20, {"+140", "140", 140}, {"+280", "280", 280}, {"+560", "560", 560}},
        {2, 950, 5, {"+310", "1.3k", 1260}, {"+620", "1.6k", 1570}, {"+1240", "2.2k", 2190}},
        // Owning no coins before, the first total is shown in full.
        {std::nullopt, std::nullopt, 470, {"+1040", "1040", 1040}, {"+2080", "2.1k", 2080}, {"+4160", "4.2k", 4160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.picked) + " coins picked up");
        WonRun w(
            [&](Store& store) {
                if (c.cycle)
                    store.Set(PrefsKeys::cycle, *c.cycle);
                if (c.coins)
                    store.Set(PrefsKeys::coins, *c.coins);
            },
            c.picked);
        auto expect = [&](const Shown& shown, const char* when) {
            EXPECT_EQ(w.earnedText(), shown.earned) << when;
            EXPECT_EQ(w.totalText(), shown.total) << when;
            EXPECT_EQ(w.stored(), shown.stored) << when;
            EXPECT_FALSE(w.world.store().dirty()) << when << ": stored for good at once";
        };
        expect(c.won, "won");
        GameController& game = w.controller();
        game.MultiplyEarnedCoins(2);
        expect(c.rewarded, "rewarded");
        game.MultiplyEarnedCoins(2); // nothing here keeps a second reward out
        expect(c.rewardedTwice, "rewarded twice");
    }
}

TEST(GameControllerWinTest, CoinCountsNearTheTopOfTheStoreStayAtItsLargestValue) {
    WonRun w([](Store& store) { store.Set(PrefsKeys::coins, 2147483600); }, 100);
    EXPECT_EQ(w.stored(), 2147483647);
    w.controller().MultiplyEarnedCoins(2);
    EXPECT_EQ(w.stored(), 2147483647);
    EXPECT_EQ(w.earnedText(), "+600");
}

TEST(GameControllerWinTest, TheRiderCoastsWhileTheCameraSwingsRoundAndTheStarsTheEffectAndTheWinScreenFollow) {
    WonRun w;
    LaneRunner& rider = w.rider();
    UIManager& screens = w.screens();
    // The death that won the level ends in the same frame and releases the rider again; the run being over, the
    // rider stays frozen all the same, and immune from its next frame on.
    EXPECT_FALSE(rider.isStunned);
    EXPECT_FALSE(rider.tempImmortal);
    EXPECT_EQ(rider.follower->followSpeed, GameController::kWinFollowSpeed);
    const float x = rider.transform().position().x;
    w.input->Down(w.world.clock().frame() + 1, 270, 700);
    w.input->Move(w.world.clock().frame() + 3, 400, 700);
    w.world.Frame();
    EXPECT_TRUE(rider.tempImmortal);
    EXPECT_FALSE(screens.starContainer->activeSelf());
    EXPECT_FALSE(rider.WinParticle->activeSelf());

    w.RunTo(0.95);
    EXPECT_FALSE(screens.starContainer->activeSelf());
    w.RunTo(1.0);
    EXPECT_TRUE(screens.starContainer->activeSelf());
    Transform& camera = Camera::Main(w.world)->transform();
    EXPECT_NEAR(glm::distance(camera.localPosition(), glm::vec3(1.3f, 4.3f, 5.0f)), 0.0f, 1e-3f);
    // The turn started after the path has the last word: the camera ends facing (11, 127, 0).
    EXPECT_NEAR(std::abs(glm::dot(camera.rotation(), Transform::EulerToQuat({11.0f, 127.0f, 0.0f}))), 1.0f, 1e-4f);

    w.RunTo(1.45);
    EXPECT_FALSE(rider.WinParticle->activeSelf());
    w.RunTo(1.5);
    EXPECT_TRUE(rider.WinParticle->activeSelf());

    w.RunTo(2.95);
    EXPECT_FALSE(screens.winUI->activeSelf());
    EXPECT_EQ(w.Haptics(HapticKind::Nope), 0);
    w.RunTo(3.0);
    EXPECT_TRUE(screens.winUI->activeSelf());
    EXPECT_FALSE(screens.ingameUI->activeSelf());
    EXPECT_EQ(w.Haptics(HapticKind::Nope), 1);

    // The rider coasts on, frozen, for as long as the win screen is up.
    const float z = rider.transform().position().z;
    w.RunSeconds(1.0);
    EXPECT_NEAR(rider.transform().position().z - z, GameController::kWinFollowSpeed, 1.0f);
    EXPECT_TRUE(rider.tempImmortal);
    EXPECT_EQ(rider.transform().position().x, x) << "held and dragged, it does not steer";
    EXPECT_EQ(rider.follower->followSpeed, GameController::kWinFollowSpeed);
    EXPECT_FALSE(w.controller().isGameStarted);
}

} // namespace
} // namespace lr::test

#include "autoplay/AutoplayBot.h"

#include "enemy/Enemy.h"
#include "enemy/EnemySpawner.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/sdk/AdsSdk.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace lr::test {
namespace {

constexpr int64_t kFramesPerMinute = 60 * 60;

// The game launched from a fresh store, with the bot playing and every event it gives written down.
class BotWorld : public LevelFixture {
public:
    explicit BotWorld(int level = 1, uint64_t seed = 7, AdFill ads = AdFill::Fill, bool traffic = true)
        : LevelFixture(Options(seed, traffic)) {
        world.System<AdsSdk>().fill = ads;
        world.store().Set(PrefsKeys::level, level);
        world.SetInputSource(bot);
        world.SetInputObserver([this](int64_t, const InputEvent& event) { given.push_back(event); });
        Launch();
    }

    // Plays until `done` or `minutes` of frames have passed; false when time ran out.
    bool PlayUntil(const std::function<bool()>& done, double minutes) {
        const int64_t last = world.clock().frame() + int64_t(minutes * double(kFramesPerMinute));
        while (!done()) {
            if (world.clock().frame() >= last)
                return false;
            world.Frame();
        }
        return true;
    }
    bool PlayUntilWins(size_t wins, double minutes) {
        return PlayUntil([&] { return bot->levelsWon().size() >= wins; }, minutes);
    }

    int Presses(const std::string& control) const {
        return static_cast<int>(std::count_if(given.begin(), given.end(), [&](const InputEvent& event) {
            return event.kind == InputEvent::Kind::Press && event.name == control;
        }));
    }
    int Lines(const std::string& line) const {
        const auto& lines = log->lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    std::shared_ptr<AutoplayBot> bot = std::make_shared<AutoplayBot>(world);
    std::vector<InputEvent> given;

private:
    static LevelOptions Options(uint64_t seed, bool traffic) {
        LevelOptions options = traffic ? LevelOptions() : LevelOptions::WithoutTraffic();
        options.seed = seed;
        return options;
    }
};

TEST(AutoplayBotTest, ItWinsLevel1ThroughThePointerAloneAndGoesOnToLevel2) {
    BotWorld w;
    ASSERT_TRUE(w.PlayUntilWins(1, 3.0)) << "no win in three minutes of play";
    const AutoplayBot::LevelWin win = w.bot->levelsWon().front();
    EXPECT_EQ(win.level, 1);
    EXPECT_EQ(win.revives, 0);
    EXPECT_GE(win.heartsLost, 0);
    EXPECT_LT(win.heartsLost, 3);
    // The win screen's "+N": 2 a coin picked up and 100 for the level, as stored.
    EXPECT_EQ(win.coins, w.controller().coinsTotalCollected);
    EXPECT_EQ(win.coins, w.world.store().Get(PrefsKeys::coins));
    // From the start press to the win screen: longer than the win sequence alone, and not the whole run.
    EXPECT_GT(win.gameSeconds, 3.0);
    EXPECT_LT(win.gameSeconds, w.world.clock().time());

    ASSERT_TRUE(w.PlayUntil([&] { return w.world.activeSceneName() == "Level2"; }, 0.5));
    EXPECT_EQ(w.Presses("StartButton"), 1);
    EXPECT_EQ(w.Presses("NextLevelButton"), 1);
    EXPECT_EQ(w.Presses("PauseButton"), 0);
    EXPECT_EQ(w.Presses("AdCloseButton"), 1); // the win's ad, over the win screen
    EXPECT_EQ(w.Lines("Starting game"), 1);
    // It steered: the pointer went down and was dragged.
    EXPECT_TRUE(std::any_of(w.given.begin(), w.given.end(),
                            [](const InputEvent& e) { return e.kind == InputEvent::Kind::PointerMove; }));
}

TEST(AutoplayBotTest, ItWinsALevelOfSeveralEnemiesThatThrowBombs) {
    BotWorld w(5, 11);
    ASSERT_TRUE(w.level().bombs);
    ASSERT_GE(w.level().enemies, 3);
    ASSERT_TRUE(w.PlayUntilWins(1, 6.0)) << "no win in six minutes of play";
    EXPECT_EQ(w.bot->levelsWon().front().level, 5);
    EXPECT_EQ(w.Lines("Starting game"), 1 + w.Presses("RestartButton"));
    EXPECT_EQ(w.Presses("PauseButton"), 0);
}

TEST(AutoplayBotTest, WhenTheMarkerWarnsOfAVolleyItRidesInTheDamageZoneButOffTheEnemysLine) {
    BotWorld w(3, 7, AdFill::Fill, false);
    auto enemy = [&]() -> Enemy* {
        GameObject* root = w.world.Singleton<EnemySpawner>()->currentEnemy.get();
        return root ? root->GetComponentInChildren<Enemy>() : nullptr;
    };
    auto warned = [&] {
        Enemy* e = enemy();
        return e && !e->enemyDying && e->targetImage && e->targetImage->sprite == e->bomb;
    };
    auto gap = [&] { return enemy()->transform().position() - w.rider().transform().position(); };
    auto close = [&] { return gap().z > 0.0f && gap().z < 20.0f; };
    // Close behind the last enemy, the first beaten so that bombs would hurt; it starts half a chunk ahead and
    // takes a while to catch, so its next volley is brought forward to come while the bot is on its tail.
    ASSERT_TRUE(w.PlayUntil([&] { return w.world.Singleton<EnemySpawner>()->enemiesOnLevel == 1 && close(); }, 2.0));
    enemy()->timeBombSpawn = std::min(enemy()->timeBombSpawn, enemy()->bombWarningSeconds + 0.1f);
    ASSERT_TRUE(w.PlayUntil(warned, 0.1));
    int onTheLine = 0, behind = 0;
    while (warned()) {
        w.world.Frame();
        Enemy* e = enemy();
        if (!e || e->enemyDying)
            break;
        if (close()) {
            ++behind;
            onTheLine += std::abs(gap().x) < 1.0f ? 1 : 0;
        }
    }
    ASSERT_GT(behind, 30) << "the bot was not riding close behind the enemy";
    EXPECT_LT(onTheLine, behind / 10);
}

TEST(AutoplayBotTest, AfterAGameOverItRevivesThroughTheAdWhenOneComesAndElseStartsTheLevelAgain) {
    struct Case {
        AdFill ads;
        int revives;
        int starts;
    };
    for (const Case& c : {Case{AdFill::Fill, 1, 1}, Case{AdFill::NoFill, 0, 2}}) {
        SCOPED_TRACE(c.ads == AdFill::Fill ? "an ad comes" : "no ad comes");
        BotWorld w(1, 7, c.ads);
        ASSERT_TRUE(w.PlayUntil([&] { return w.controller().isGameStarted; }, 0.2));
        w.PlayUntil([] { return false; }, 5.0 / 60.0);
        w.controller().GameOverPlayer(); // a fatal crash, as far as the bot can tell
        ASSERT_TRUE(w.PlayUntilWins(1, 3.0));
        EXPECT_EQ(w.Presses("ReviveButton"), 1);
        EXPECT_EQ(w.Presses("RestartButton"), c.starts - 1);
        EXPECT_EQ(w.Lines("Starting game"), c.starts);
        EXPECT_GE(w.Presses("AdCloseButton"), c.revives); // the revive's ad, and the win's when it comes
        const AutoplayBot::LevelWin win = w.bot->levelsWon().front();
        EXPECT_EQ(win.revives, c.revives);
        // The level's clock runs from the first start, through the game over.
        EXPECT_GT(win.gameSeconds, 5.0 + LaneRunner::kGameOverDelaySeconds + AutoplayBot::kGameOverFrames / 60.0);
    }
}

} // namespace
} // namespace lr::test

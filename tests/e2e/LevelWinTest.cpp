#include "e2e/Program.h"
#include "scenes/LevelData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace lr::test {
namespace {

using nlohmann::json;
using ::testing::Contains;
using ::testing::HasSubstr;

constexpr int kStartFrame = 30;
constexpr int kAnchorX = 270; // where the held press went down
constexpr int kPressY = 700;
constexpr int kHoldingSeed = 4; // a Level 1 whose enemy crosses the held rider's lane within 25 s

// Whole level runs through the command line, as a player or an outside tool sees them: a replay in, the state
// summary, the log, the store and the analytics file out. Each run starts afresh from an empty data directory.
class LevelWinTest : public ::testing::Test {
protected:
    void SetUp() override { scratch = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
    void TearDown() override { std::filesystem::remove_all(scratch); }

    // Plays `events` for `frames` frames from a first launch, stored level `level`, and reads the state summary.
    json Play(int level, const std::vector<std::string>& events, int frames, int seed = 7) {
        std::filesystem::remove_all(dataDir());
        std::string replay = "lanerider-replay 1\nseed " + std::to_string(seed) + "\n";
        for (const std::string& event : events)
            replay += event + "\n";
        WriteFile(scratch / "run.txt", replay);
        ProgramResult result =
            RunProgram({"--headless", "--frames", std::to_string(frames), "--data-dir", dataDir().string(),
                        "--set-pref", "level=" + std::to_string(level), "--replay", (scratch / "run.txt").string(),
                        "--state", (scratch / "state.json").string(), "--log", (scratch / "run.log").string()},
                       scratch);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return json::parse(ReadFile(scratch / "state.json"));
    }
    std::filesystem::path dataDir() const { return scratch / "data"; }
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::stringstream log(ReadFile(scratch / "run.log"));
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        return lines;
    }
    int Count(const std::string& prefix) const {
        std::vector<std::string> lines = LogLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& line) { return line.starts_with(prefix); }));
    }
    // What the win earned: two coins a coin picked up by the time of the last enemy's death, and 100 for the level.
    // The rider coasts on through the win and may pick up more coins, which no longer count.
    static int Earned(const json& state) {
        const int earned = state["coinsTotalCollected"].get<int>();
        EXPECT_GE(earned, 100);
        EXPECT_EQ(earned % 2, 0);
        EXPECT_LE(earned, 2 * state["coinsCollected"].get<int>() + 100);
        return earned;
    }
    static bool Won(const json& state) { return state["screens"].dump().find("\"winUI\"") != std::string::npos; }
    static std::string Frame(int frame, const std::string& event) {
        return "frame " + std::to_string(frame) + " " + event;
    }

    std::filesystem::path scratch;
};

// Holding the screen on Level 1 catches the enemy: with this seed it crosses the rider's way as it changes lanes.
TEST_F(LevelWinTest, HoldingOnLevelOneBeatsTheEnemyWinsTheLevelAndTheNextLevelControlOpensLevelTwo) {
    std::vector<std::string> events = {Frame(kStartFrame, "press StartButton"),
                                       Frame(60, "down " + std::to_string(kAnchorX) + " " + std::to_string(kPressY))};
    json chasing = Play(1, events, 200, kHoldingSeed);
    ASSERT_TRUE(chasing["enemy"].is_object()) << chasing.dump();
    const json& enemy = chasing["enemy"];
    EXPECT_THAT(enemy["name"].get<std::string>(), ::testing::AnyOf("Interceptor", "Marauder"));
    EXPECT_GT(enemy["z"].get<double>(), chasing["rider"]["z"].get<double>()) << "ahead of the rider";
    EXPECT_GE(enemy["percent"].get<double>(), 0.0);
    EXPECT_LE(enemy["percent"].get<double>(), 1.0);
    EXPECT_GT(enemy["followSpeed"].get<double>(), 0.0);
    EXPECT_THAT(enemy["currentOffset"].get<double>(),
                ::testing::AnyOf(-15.0, -6.5, ::testing::DoubleNear(1.76, 1e-6), 11.0, 20.0));
    EXPECT_EQ(enemy["spawnBombs"], false);
    EXPECT_EQ(enemy["enemyDying"], false);
    EXPECT_EQ(enemy["inTarget"], false);
    EXPECT_EQ(enemy["marker"], "target");
    EXPECT_EQ(enemy["markerColor"], "white");
    EXPECT_EQ(enemy["timeBombSpawn"], 8.0) << "no volley countdown without bombs";
    EXPECT_TRUE(enemy["isBoosting"].is_boolean());
    EXPECT_TRUE(chasing["bombs"].empty());
    EXPECT_EQ(chasing["enemiesOnLevel"], 1);
    EXPECT_EQ(chasing["coinsTotalCollected"], 0);

    json won = Play(1, events, 1920, kHoldingSeed);
    ASSERT_TRUE(Won(won)) << won["screens"];
    EXPECT_EQ(won["scene"], "Level1");
    EXPECT_EQ(won["isGameStarted"], false);
    EXPECT_TRUE(won["enemy"].is_null()) << "the beaten enemy is gone and none follows";
    EXPECT_EQ(won["enemiesOnLevel"], 0);
    const int earned = Earned(won);
    EXPECT_EQ(won["labels"]["coinsCollectedWin"], "+" + std::to_string(earned));
    EXPECT_EQ(won["labels"]["coinsTotalWin"], std::to_string(earned));
    EXPECT_EQ(won["store"]["coins"], earned);
    EXPECT_EQ(won["timeScale"], 1.0);
    EXPECT_THAT(won["buttons"], ::testing::ElementsAre("AdCloseButton")) << "the win's ad covers the win screen";
    EXPECT_EQ(won["ads"]["interstitialAd"], "showing");
    EXPECT_EQ(won["rider"]["followSpeed"], 50.0) << "the rider coasts on under the win screen";

    std::vector<std::string> lines = LogLines();
    EXPECT_EQ(Count("Spawn new enemy "), 1);
    EXPECT_EQ(Count("Current enemy offset: "), 1);
    EXPECT_THAT(lines, Contains("Event name: af_level_1_finish"));
    EXPECT_THAT(lines, Contains("Event name: fb_level_1_finish"));
    EXPECT_THAT(lines, ::testing::Not(Contains("Enemy Died")));
    const std::string analytics = ReadFile(dataDir() / "analytics.jsonl");
    EXPECT_THAT(analytics, HasSubstr("af_level_1_finish"));
    EXPECT_THAT(analytics, HasSubstr("fb_level_1_finish"));

    events.push_back(Frame(1910, "up"));
    events.push_back(Frame(1915, "press AdCloseButton"));
    events.push_back(Frame(1920, "press NextLevelButton"));
    json next = Play(1, events, 1980, kHoldingSeed);
    EXPECT_EQ(next["scene"], "Level2");
    EXPECT_EQ(next["store"]["level"], 2);
    EXPECT_EQ(next["store"]["levelsComplete"], 1);
    EXPECT_EQ(next["store"]["coins"], earned);
    EXPECT_EQ(next["labels"]["coinsMainText"], std::to_string(earned));
    std::string error;
    const std::optional<LevelData> levels = LevelData::LoadGameFile(&error);
    ASSERT_TRUE(levels) << error;
    EXPECT_EQ(next["enemiesOnLevel"], levels->level(2).enemies);
    EXPECT_TRUE(next["enemy"].is_null()) << "Level 2 waits for its start";
}

// A player on Level 3, deciding every half second from what the state summary shows: riding slowly in the shield
// until the first volley is on its way, then holding, steering after the enemy and round a bomb rolling in the way.
TEST_F(LevelWinTest, ChasingBothEnemiesOfLevelThreePastTheirBombsWinsIt) {
    constexpr int kStep = 45;     // frames between decisions while chasing: three quarters of a second
    constexpr int kIdleStep = 90; // and while waiting for the first volley
    constexpr int kLimit = 6000;
    std::vector<std::string> events = {Frame(kStartFrame, "press StartButton")};
    int pointer = kAnchorX;
    bool holding = false, sawBomb = false, sawVolleyWarning = false;
    json state;
    int frame = kStartFrame + 1;
    for (; frame < kLimit; frame += holding ? kStep : kIdleStep) {
        state = Play(3, events, frame);
        if (!state["isGameStarted"] || state["health"] == 0)
            break; // won (or lost)
        if (!holding) {
            if (state["bombs"].empty())
                continue;
            events.push_back(Frame(frame + 1, "down " + std::to_string(kAnchorX) + " " + std::to_string(kPressY)));
            holding = true;
            continue;
        }
        const json& rider = state["rider"];
        const double x = rider["x"], z = rider["z"];
        double target = x;
        if (!state["enemy"].is_null()) {
            target = state["enemy"]["x"];
            sawVolleyWarning = sawVolleyWarning || state["enemy"]["marker"] == "bomb";
        }
        for (const json& bomb : state["bombs"]) {
            sawBomb = true;
            const double ahead = bomb["z"].get<double>() - z;
            if (!bomb["exploded"] && ahead > -1.0 && ahead < 35.0 && std::abs(bomb["x"].get<double>() - x) < 3.5)
                target = bomb["x"].get<double>() + (bomb["x"].get<double>() < 2.0 ? 6.0 : -6.0);
        }
        // The drag offset moves the rider 0.02 units a pixel each frame: close most of the gap in one step.
        const int offset = static_cast<int>(std::lround(std::clamp((target - x) * 2.0, -80.0, 80.0)));
        if (kAnchorX + offset != pointer) {
            pointer = kAnchorX + offset;
            events.push_back(Frame(frame + 1, "move " + std::to_string(pointer) + " " + std::to_string(kPressY)));
        }
    }
    ASSERT_EQ(state["enemiesOnLevel"], 0) << "not won by frame " << frame << ": " << state.dump();
    state = Play(3, events, frame + 200); // the win screen comes three seconds after the last enemy's death
    EXPECT_TRUE(Won(state)) << state["screens"];
    EXPECT_EQ(state["scene"], "Level3");
    EXPECT_EQ(Count("Spawn new enemy "), 2);
    EXPECT_TRUE(sawVolleyWarning);
    EXPECT_TRUE(sawBomb);
    EXPECT_GT(state["health"].get<int>(), 0);
    EXPECT_EQ(state["labels"]["coinsCollectedWin"], "+" + std::to_string(Earned(state)));
    EXPECT_EQ(state["store"]["coins"], Earned(state));
    EXPECT_THAT(ReadFile(dataDir() / "analytics.jsonl"), HasSubstr("af_level_3_finish"));
}

} // namespace
} // namespace lr::test

/*
 * Plays whole games with ads by starting the program headless, most of them driven by a replay
 * script, and judges each run by what it leaves behind: a JSON summary of its last state and its
 * log. Play names those files after a run name, and State, Lines and AdLines find them by the same
 * name, so Play has to come first. Fixed seeds make the scripted runs repeatable, which lets the
 * revive test build its script step by step, playing again from the start each time.
 */
#include "e2e/Program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

namespace lr::test {
namespace {

using nlohmann::json;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Level 1 won by holding on until its one enemy is beaten (with this seed it crosses the held rider's lane); the
// win's interstitial is closed once its countdown is over, then the x2 control is pressed, that ad watched and
// closed, and the x2 control pressed again.
constexpr const char* kWinAndDouble = R"(lanerider-replay 1
seed 4
frame 30 press StartButton
frame 60 down 270 700
frame 1910 up
frame 1920 press AdCloseButton
frame 1930 press CoinsAdButton
frame 2260 press AdCloseButton
frame 2270 press CoinsAdButton
end 2310
)";

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        WriteFile(scratch / "win.txt", kWinAndDouble);
    }
    void TearDown() override { std::filesystem::remove_all(scratch); }

    // Everything a run leaves is derived from its name: "fill" gives the data directory fill, plus
    // fill.json and fill.log, all under scratch. Playing a name again reuses its data directory,
    // so stored coins and level carry over unless the caller removes it first.
    ProgramResult Play(const std::string& name, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless",
                                         "--data-dir",
                                         (scratch / name).string(),
                                         "--state",
                                         (scratch / (name + ".json")).string(),
                                         "--log",
                                         (scratch / (name + ".log")).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProgram(args, scratch);
    }
    json State(const std::string& name) { return json::parse(ReadFile(scratch / (name + ".json"))); }
    std::vector<std::string> Lines(const std::string& name) {
        std::vector<std::string> lines;
        std::stringstream log(ReadFile(scratch / (name + ".log")));
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        return lines;
    }
    // The ad manager's lines, in order.
    std::vector<std::string> AdLines(const std::string& name) {
        std::vector<std::string> lines = Lines(name);
        // Keeps a line that fits one of four patterns. A new kind of ad message has to be added
        // here, or the ordered checks on AdLines will not see it.
        std::erase_if(lines, [](const std::string& line) {
            return !(line.starts_with("Handle") || line.starts_with("AdMob") || line.ends_with("are not loaded") ||
                     line.starts_with("Reward player"));
        });
        return lines;
    }

    std::filesystem::path scratch;
};

TEST_F(AdsTest, WatchingTheCoinsAdAfterAWinDoublesTheEarnedCoinsOnce) {
    ProgramResult result = Play("fill", {"--replay", (scratch / "win.txt").string(), "--set-pref", "coins=50"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json state = State("fill");
    ASSERT_THAT(state["screens"], Contains("winUI"));
    // The reward is already in the total here, so half of it is what the win gave: a total of 240
    // means 120 earned, a label of +240 and 50 + 240 = 290 coins stored.
    const int earned = state["coinsTotalCollected"].get<int>() / 2; // E
    EXPECT_GE(earned, 100);
    EXPECT_EQ(state["labels"]["coinsCollectedWin"], "+" + std::to_string(2 * earned));
    EXPECT_EQ(state["store"]["coins"], 50 + 2 * earned) << "E stored at the win and E more from the reward";
    EXPECT_EQ(state["ads"],
              json({{"reviveAd", "loaded"}, {"coinsAd", "closed"}, {"interstitialAd", "closed"}, {"banner", "shown"}}));
    EXPECT_THAT(state["buttons"], ElementsAre("NextLevelButton", "AdBanner")) << "the x2 offer is used up";
    // ElementsAre fixes both the order and the number of lines: one opening and one reward, so the
    // second press on the x2 control at frame 2270 must add nothing.
    EXPECT_THAT(AdLines("fill"), ElementsAre("AdMob initialized", "HandleAdLoaded event received",
                                             "HandleAdLoaded event received", "HandleAdOpened event received",
                                             "HandleAdClosed event received", "Reward player for wathcing ad"));
    EXPECT_THAT(Lines("fill"), Not(Contains(::testing::HasSubstr("no such control"))));
}

// A player on Level 3, deciding every three quarters of a second from the state summary: slow in the shield until
// the first volley, then holding and chasing the enemy until it is beaten, then steering into the oncoming cars until
// the last heart is gone. On the game-over screen: the revive control, the ad watched to its end, and closed.
TEST_F(AdsTest, DyingAfterTheFirstEnemyAndWatchingTheReviveAdBringsTheRiderBack) {
    constexpr int kStep = 45;
    constexpr int kAnchorX = 270, kPressY = 700;
    std::vector<std::string> events = {"frame 30 press StartButton"};
    auto at = [](int frame, const std::string& event) { return "frame " + std::to_string(frame) + " " + event; };
    // Plays the game again from its first frame with the events so far, for the given number of
    // frames. The fixed seed makes each longer run repeat the shorter one before it, so a decision
    // taken from one state still fits the next run.
    auto play = [&](int frames) {
        std::string replay = "lanerider-replay 1\nseed 7\n";
        for (const std::string& event : events)
            replay += event + "\n";
        WriteFile(scratch / "run.txt", replay);
        // The last run's store must go, or the coins and progress it saved would change the start
        // of this run and break the repetition.
        std::filesystem::remove_all(scratch / "revive");
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this lambda
        // has to return the state.
        EXPECT_EQ(Play("revive", {"--frames", std::to_string(frames), "--set-pref", "level=3", "--replay",
                                  (scratch / "run.txt").string()})
                      .exitCode,
                  0);
        return State("revive");
    };
    int pointer = kAnchorX;
    bool holding = false;
    json state;
    // The first look comes just after the press at frame 30; any earlier, isGameStarted would end
    // the loop at once. Steps of 45 below 9000 allow at most 200 runs.
    int frame = 31;
    for (; frame < 9000; frame += kStep) {
        state = play(frame);
        if (state["health"] == 0 || !state["isGameStarted"])
            break;
        if (!holding) {
            if (state["bombs"].empty())
                continue;
            // An event is stamped one frame after the look that led to it, so frames already
            // played never change.
            events.push_back(at(frame + 1, "down " + std::to_string(kAnchorX) + " " + std::to_string(kPressY)));
            holding = true;
            continue;
        }
        const double x = state["rider"]["x"], z = state["rider"]["z"];
        double target = x;
        if (state["enemiesOnLevel"] == 2 && state["enemy"].is_object()) {
            target = state["enemy"]["x"]; // the first enemy: into its damage zone
        } else {
            // Then the nearest oncoming car ahead, out of the second enemy's lane so as not to beat it too.
            const double enemyX = state["enemy"].is_object() ? state["enemy"]["x"].get<double>() : 1e9;
            double nearest = 1e9;
            for (const json& car : state["traffic"]) {
                const double ahead = car["z"].get<double>() - z;
                // Clear means more than 4 units to the side of the enemy. With no enemy its x is
                // taken as 1e9, which leaves every car clear.
                const bool clear = std::abs(car["x"].get<double>() - enemyX) > 4.0;
                // Of oncoming cars 3, 12 and 20 ahead this picks the one at 12, since 3 is not
                // above 5. If no car fits, target stays at the rider's own x and the offset
                // becomes 0.
                if (car["direction"] == "backward" && !car["knockedOut"] && clear && ahead > 5.0 && ahead < nearest) {
                    nearest = ahead;
                    target = car["x"];
                }
            }
        }
        // Two pointer units for each unit of sideways distance, counted from where the press went
        // down and not from the last pointer place: a target 3 greater in x gives 276, and one 50
        // less is held at -80 and gives 190.
        const int offset = static_cast<int>(std::lround(std::clamp((target - x) * 2.0, -80.0, 80.0)));
        if (kAnchorX + offset != pointer) {
            pointer = kAnchorX + offset;
            events.push_back(at(frame + 1, "move " + std::to_string(pointer) + " " + std::to_string(kPressY)));
        }
    }
    ASSERT_EQ(state["health"], 0) << "not dead by frame " << frame;
    ASSERT_EQ(state["enemiesOnLevel"], 1) << "the first enemy was beaten, the second was not";
    events.push_back(at(frame + 1, "up"));

    // The game-over screen comes 1.5 seconds after the death.
    const int press = frame + 100;
    // At 60 frames a second the delay is 90 frames. Waiting 100 leaves some over, and the look
    // that found the rider dead came no earlier than the death itself.
    events.push_back(at(press, "press ReviveButton"));
    const int rewarded = press + 300; // the ad's countdown: five seconds of frames
    events.push_back(at(rewarded + 5, "press AdCloseButton"));
    // This run stops before the close press at rewarded + 5, to catch the ad still showing; the
    // next one goes on to rewarded + 6, just past that press.
    state = play(rewarded);
    ASSERT_THAT(state["screens"], Contains("gameOverUI"));
    EXPECT_EQ(state["ads"]["reviveAd"], "showing");
    EXPECT_EQ(state["health"], 0) << "no reward before the countdown ends";
    EXPECT_TRUE(state["buttons"].empty()) << "the ad covers the game-over screen";

    state = play(rewarded + 6);
    EXPECT_EQ(state["ads"]["reviveAd"], "closed");
    EXPECT_EQ(state["health"], 3);
    EXPECT_THAT(state["screens"], ElementsAre("ingameUI"));
    EXPECT_EQ(state["rider"]["enabled"], true);
    EXPECT_EQ(state["rider"]["tempImmortal"], true) << "two seconds of immunity from the reward";
    EXPECT_GT(state["rider"]["followSpeed"].get<double>(), 0.0);
    EXPECT_THAT(state["buttons"], Contains("PauseButton"));
    const double z = state["rider"]["z"];
    state = play(rewarded + 200);
    EXPECT_EQ(state["rider"]["tempImmortal"], false) << "the immunity ends two seconds after the reward";
    EXPECT_GT(state["rider"]["z"].get<double>(), z) << "the rider rides on";
    const std::vector<std::string> lines = Lines("revive");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Reward player for wathcing ad"), 1);
}

TEST_F(AdsTest, WithNoAdsToGiveThePressesSaySoAndChangeNothing) {
    ProgramResult result =
        Play("nofill", {"--replay", (scratch / "win.txt").string(), "--set-pref", "coins=50", "--ads", "nofill"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json state = State("nofill");
    ASSERT_THAT(state["screens"], Contains("winUI"));
    const int earned = state["coinsTotalCollected"].get<int>();
    EXPECT_EQ(state["labels"]["coinsCollectedWin"], "+" + std::to_string(earned));
    EXPECT_EQ(state["store"]["coins"], 50 + earned);
    EXPECT_EQ(
        state["ads"],
        json({{"reviveAd", "failed"}, {"coinsAd", "failed"}, {"interstitialAd", "failed"}, {"banner", "failed"}}));
    EXPECT_THAT(state["buttons"], ElementsAre("CoinsAdButton", "NextLevelButton"));
    const std::string failed = "HandleFailedToReceiveAd event received with message: Request Error: No ad to show.";
    // Four ads fail but two failure lines are expected. The interstitial is reported missing once,
    // and the x2 control twice, because the script presses it at frames 1930 and 2270 and the
    // offer is not used up.
    EXPECT_THAT(AdLines("nofill"), ElementsAre("AdMob initialized", failed, failed, "Interestitial ad are not loaded",
                                               "Coins reward ad are not loaded", "Coins reward ad are not loaded"));
}

// The ad service answers on a thread of its own; a recorded run still replays to the same log, byte for byte.
TEST_F(AdsTest, ARecordedRunWithAdsReplaysToTheSameLog) {
    const std::string recording = (scratch / "recorded.txt").string();
    ASSERT_EQ(Play("first", {"--replay", (scratch / "win.txt").string(), "--record", recording}).exitCode, 0);
    ASSERT_EQ(Play("again", {"--replay", recording}).exitCode, 0);
    const std::string first = ReadFile(scratch / "first.log");
    // Without this check, two equal logs in which no ad was ever watched would pass.
    EXPECT_THAT(first, ::testing::HasSubstr("Reward player for wathcing ad"));
    EXPECT_EQ(ReadFile(scratch / "again.log"), first);
}

TEST_F(AdsTest, TheStateTellsWhereEachAdIs) {
    // One run for each row: the --ads mode, the frames to play and where each ad should then be.
    // The paired rows bracket the moment of the answer: between 20 and 60 frames for fill, between
    // 300 and 400 for slow.
    struct Case {
        const char* mode;
        int frames;
        json ads;
    };
    const Case cases[] = {
        {"fill",
         20,
         {{"reviveAd", "loading"}, {"coinsAd", "loading"}, {"interstitialAd", "loading"}, {"banner", "loading"}}},
        {"fill",
         60,
         {{"reviveAd", "loaded"}, {"coinsAd", "loaded"}, {"interstitialAd", "loaded"}, {"banner", "shown"}}},
        {"slow",
         300,
         {{"reviveAd", "loading"}, {"coinsAd", "loading"}, {"interstitialAd", "loading"}, {"banner", "loading"}}},
        {"slow",
         400,
         {{"reviveAd", "loaded"}, {"coinsAd", "loaded"}, {"interstitialAd", "loaded"}, {"banner", "shown"}}},
        {"fail",
         60,
         {{"reviveAd", "failed"}, {"coinsAd", "failed"}, {"interstitialAd", "failed"}, {"banner", "failed"}}},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.mode) + std::to_string(c.frames);
        SCOPED_TRACE(name);
        ASSERT_EQ(Play(name, {"--frames", std::to_string(c.frames), "--ads", c.mode}).exitCode, 0);
        EXPECT_EQ(State(name)["ads"], c.ads);
    }
    ASSERT_EQ(Play("boot", {"--frames", "1"}).exitCode, 0);
    EXPECT_TRUE(State("boot")["ads"].is_null()) << "the boot scene has no ads";
}

} // namespace
} // namespace lr::test

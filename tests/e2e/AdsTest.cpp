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
frame 1150 up
frame 1160 press AdCloseButton
frame 1170 press CoinsAdButton
frame 1500 press AdCloseButton
frame 1510 press CoinsAdButton
end 1550
)";

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        WriteFile(scratch / "win.txt", kWinAndDouble);
    }
    void TearDown() override { std::filesystem::remove_all(scratch); }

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
    const int earned = state["coinsTotalCollected"].get<int>() / 2; // E
    EXPECT_GE(earned, 100);
    EXPECT_EQ(state["labels"]["coinsCollectedWin"], "+" + std::to_string(2 * earned));
    EXPECT_EQ(state["store"]["coins"], 50 + 2 * earned) << "E stored at the win and E more from the reward";
    EXPECT_EQ(state["ads"],
              json({{"reviveAd", "loaded"}, {"coinsAd", "closed"}, {"interstitialAd", "closed"}, {"banner", "shown"}}));
    EXPECT_THAT(state["buttons"], ElementsAre("NextLevelButton", "AdBanner")) << "the x2 offer is used up";
    EXPECT_THAT(AdLines("fill"), ElementsAre("AdMob initialized", "HandleAdLoaded event received",
                                             "HandleAdLoaded event received", "HandleAdOpened event received",
                                             "HandleAdClosed event received", "Reward player for wathcing ad"));
    EXPECT_THAT(Lines("fill"), Not(Contains(::testing::HasSubstr("no such control"))));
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
    EXPECT_THAT(AdLines("nofill"), ElementsAre("AdMob initialized", failed, failed, "Interestitial ad are not loaded",
                                               "Coins reward ad are not loaded", "Coins reward ad are not loaded"));
}

// The ad service answers on a thread of its own; a recorded run still replays to the same log, byte for byte.
TEST_F(AdsTest, ARecordedRunWithAdsReplaysToTheSameLog) {
    const std::string recording = (scratch / "recorded.txt").string();
    ASSERT_EQ(Play("first", {"--replay", (scratch / "win.txt").string(), "--record", recording}).exitCode, 0);
    ASSERT_EQ(Play("again", {"--replay", recording}).exitCode, 0);
    const std::string first = ReadFile(scratch / "first.log");
    EXPECT_THAT(first, ::testing::HasSubstr("Reward player for wathcing ad"));
    EXPECT_EQ(ReadFile(scratch / "again.log"), first);
}

TEST_F(AdsTest, TheStateTellsWhereEachAdIs) {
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

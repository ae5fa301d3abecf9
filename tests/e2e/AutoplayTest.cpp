/*
 * Lets the program's own bot play a seeded game, then replays the recording of that game without
 * the bot and expects the same log and the same stored values. The two runs are tied together by
 * files in the scratch directory: the first writes the recording, log and state, and the second
 * reads the recording and writes a log and state to compare. A second test checks that the bot and
 * a replay are refused together.
 */
#include "e2e/Program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace lr::test {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::StartsWith;

class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override { scratch = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
    void TearDown() override { std::filesystem::remove_all(scratch); }

    std::string Path(const char* name) const { return (scratch / name).string(); }

    std::filesystem::path scratch;
};

TEST_F(AutoplayTest, TheBotsRunRecordsAndItsRecordingReplaysToTheSameLog) {
    ProgramResult played = RunProgram({"--headless", "--autoplay", "--quiet", "--seed", "5", "--frames", "3000",
                                       "--data-dir", Path("played"), "--record", Path("bot.replay"), "--log",
                                       Path("played.log"), "--state", Path("played.json")},
                                      scratch);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    // Quiet: the level lines and the summary, none of the log.
    EXPECT_THAT(played.out, StartsWith("Level 1 won in "));
    EXPECT_THAT(played.out, HasSubstr("\nAutoplay: "));
    EXPECT_THAT(played.out, Not(HasSubstr("Starting game")));

    const json state = json::parse(ReadFile(Path("played.json")));
    ASSERT_TRUE(state["autoplay"]["levelsWon"].is_array());
    // Checked before the index below, because operator[] on a const json array does not check its
    // range.
    ASSERT_GE(state["autoplay"]["levelsWon"].size(), 1u);
    const json& first = state["autoplay"]["levelsWon"][0];
    EXPECT_EQ(first.size(), 5u);
    EXPECT_EQ(first["level"], 1);
    EXPECT_GT(first["gameSeconds"].get<double>(), 3.0);
    EXPECT_TRUE(first["heartsLost"].is_number_integer());
    EXPECT_TRUE(first["revives"].is_number_integer());
    EXPECT_GE(first["coins"].get<int>(), 100);

    const std::string recording = ReadFile(Path("bot.replay"));
    EXPECT_THAT(recording, HasSubstr(" press StartButton\n"));
    EXPECT_THAT(recording, HasSubstr(" press NextLevelButton\n"));
    // MatchesRegex has to match the whole text, so (.|\n)* on each side takes up the other lines
    // of the recording.
    EXPECT_THAT(recording, MatchesRegex("(.|\n)*frame [0-9]+ move [0-9]+ [0-9]+\n(.|\n)*"));

    // No --seed is passed, so the recording has to supply it. The separate data directory keeps
    // the first run's saved coins and level out of this one.
    ProgramResult replayed =
        RunProgram({"--headless", "--quiet", "--data-dir", Path("replayed"), "--replay", Path("bot.replay"), "--log",
                    Path("replayed.log"), "--state", Path("replayed.json")},
                   scratch);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(ReadFile(Path("replayed.log")), ReadFile(Path("played.log")));
    EXPECT_EQ(replayed.out, "");
    // The same game, without the bot to report on.
    const json again = json::parse(ReadFile(Path("replayed.json")));
    EXPECT_TRUE(again["autoplay"].is_null());
    EXPECT_EQ(again["store"], state["store"]);
}

TEST_F(AutoplayTest, TheBotAndAReplayCannotBothDriveOneRun) {
    // A well-formed script, so that the refusal can only come from giving both options.
    WriteFile(scratch / "run.replay", "lanerider-replay 1\nframe 30 press StartButton\n");
    ProgramResult result =
        RunProgram({"--headless", "--autoplay", "--replay", Path("run.replay"), "--data-dir", Path("data")}, scratch);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr("--autoplay and --replay"));
}

} // namespace
} // namespace lr::test

/*
 * Drives the built program from its command line with no window and checks what a script would
 * see: exit status, error text and the JSON state written at the end. Arguments go through Run,
 * which adds the shared options and waits for the process; State then parses the file that --state
 * named. A test's files live in one scratch directory that TearDown deletes, so they must be read
 * inside the test body.
 */
#include "e2e/Program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace lr::test {
namespace {

using ::testing::HasSubstr;

class RunnerCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        dataDir = (scratch / "data").string();
    }
    void TearDown() override { std::filesystem::remove_all(scratch); }

    ProgramResult Run(std::vector<std::string> args) {
        // Two runs in one test share this data directory, so the second meets whatever the first
        // stored there. They also share the captured output files, which each run overwrites.
        args.insert(args.end(), {"--headless", "--data-dir", dataDir});
        return RunProgram(args, scratch);
    }
    // If the program wrote no such file, ReadFile gives empty text and the parse throws, which
    // fails the test.
    nlohmann::json State(const std::string& file) { return nlohmann::json::parse(ReadFile(scratch / file)); }

    std::filesystem::path scratch;
    std::string dataDir;
};

TEST_F(RunnerCommandLineTest, AnUnknownSceneExitsWithStatusTwoAndNamesTheScenes) {
    ProgramResult result = Run({"--scene", "Nowhere", "--frames", "10"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr("--scene \"Nowhere\": no scene of that name"));
    for (const char* scene :
         {"Boot", "Level1", "Level12", "RunnerSplash", "StartScreen", "RunnerDemo", "TreadmillDemo"})
        EXPECT_THAT(result.err, HasSubstr(scene));
}

TEST_F(RunnerCommandLineTest, TheRunnerDemoOpensDirectlyAndReportsItsRoundTheSameWayEachRunOfASeed) {
    auto run = [&](const std::string& file) {
        ProgramResult result =
            Run({"--scene", "RunnerDemo", "--frames", "900", "--seed", "3", "--state", (scratch / file).string()});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return State(file);
    };
    nlohmann::json first = run("a.json");
    EXPECT_EQ(first["scene"], "RunnerDemo") << "not the stored level";
    const nlohmann::json& runner = first["runner"];
    // Fatal, because the reads below index a const object, where a missing key is not allowed.
    ASSERT_TRUE(runner.is_object());
    for (const char* field : {"status", "countdown", "speed", "distanceTraveled", "runningTime", "points", "lives",
                              "parallaxLayers", "pooledActive"})
        EXPECT_TRUE(runner.contains(field)) << field;
    EXPECT_EQ(runner["parallaxLayers"], 3);
    // 900 frames at 60 a second make 15 s; the tolerance is less than one frame (about 0.017 s).
    EXPECT_NEAR(runner["runningTime"].get<double>(), 15.0, 0.01);
    EXPECT_TRUE(first["treadmill"].is_null());

    nlohmann::json second = run("b.json");
    // Compares the whole runner object, so a difference in a field not listed above fails too.
    EXPECT_EQ(first["runner"], second["runner"]);
}

TEST_F(RunnerCommandLineTest, AReplayPressesTheRunnerScenesControlsFromTheTitleScreenToAPausedRound) {
    // The pause comes at frame 300 of 320, so the state is taken with the round already stopped.
    WriteFile(scratch / "r.txt", "lanerider-replay 1\nseed 7\nframe 10 press CharacterButton\nframe 20 key MainAction\n"
                                 "frame 300 press PauseButton\n");
    ProgramResult result = Run({"--scene", "StartScreen", "--replay", (scratch / "r.txt").string(), "--frames", "320",
                                "--state", (scratch / "s.json").string(), "--log", (scratch / "log.txt").string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    nlohmann::json state = State("s.json");
    EXPECT_EQ(state["scene"], "RunnerDemo");
    EXPECT_EQ(state["runner"]["status"], "Paused");
    EXPECT_EQ(state["timeScale"], 0.0);
}

TEST_F(RunnerCommandLineTest, TheTreadmillDemoReportsItsBlocksAndShifts) {
    ProgramResult result =
        Run({"--scene", "TreadmillDemo", "--frames", "600", "--state", (scratch / "s.json").string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    nlohmann::json state = State("s.json");
    EXPECT_EQ(state["treadmill"]["blocks"], 3);
    EXPECT_EQ(state["treadmill"]["shifts"], 3);
    EXPECT_TRUE(state["runner"].is_null());
}

} // namespace
} // namespace lr::test

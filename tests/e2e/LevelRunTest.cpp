/*
 * Runs the built game headless from the command line and judges it by what it leaves behind: exit
 * code, error text, state summary and log. A fixture gives each test its own scratch directory
 * with a replay script in it. Play runs the program for a chosen number of frames and writes the
 * state and log there, and State and LogLines read them back, so they are of use only after a run.
 * How far into the script a run gets depends on the frame count alone, which lets one script serve
 * both a full ride and a run that stops in the pause.
 */
#include "e2e/Program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace lr::test {
namespace {

using nlohmann::json;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A level run as a player plays it: start, hold and steer right, let go, pause, resume, hold again. The holds are
// short, so the enemy keeps its lead and the level goes on.
constexpr const char* kRun = R"(lanerider-replay 1
seed 3
frame 30 press StartButton
frame 60 down 270 700
frame 61 move 275 700          # drag right
frame 126 move 270 700         # back over the press point: straight on
frame 200 up
frame 620 press PauseButton
frame 700 press ResumeButton
frame 720 down 270 700
frame 900 up
)";

// How far behind the rider a car or pickup may lie and still count as on a live chunk: with the
// rider at z 900, anything above 600 passes.
constexpr double kLongestChunk = 300.0; // of Level 1's chunk kinds

class LevelRunTest : public ::testing::Test {
protected:
    // The directory is named after the running test, so tests do not find each other's saved data.
    // The data directory inside it is only named here, not created.
    void SetUp() override {
        scratch = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        dataDir = (scratch / "data").string();
        WriteFile(scratch / "run.txt", kRun);
    }
    // Runs after a failed assertion too, so the state and log of a failed run are removed as well.
    void TearDown() override { std::filesystem::remove_all(scratch); }

    // Script events at frames past the given count never happen. A second call within one test
    // would reuse the data directory and overwrite the state and log.
    ProgramResult Play(int frames, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless",
                                         "--frames",
                                         std::to_string(frames),
                                         "--data-dir",
                                         dataDir,
                                         "--replay",
                                         (scratch / "run.txt").string(),
                                         "--state",
                                         (scratch / "state.json").string(),
                                         "--log",
                                         (scratch / "run.log").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProgram(args, scratch);
    }
    // Parsing throws on text that is not JSON, so the tests assert the exit code before they call
    // this.
    json State() { return json::parse(ReadFile(scratch / "state.json")); }
    std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        std::stringstream log(ReadFile(scratch / "run.log"));
        // getline drops the line break, so entries can be compared with whole messages, and a
        // break at the end of the log adds no empty entry.
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        return lines;
    }

    std::filesystem::path scratch;
    std::string dataDir;
};

TEST_F(LevelRunTest, ARiderStartsSteersCrossesChunksAmongTrafficAndPausesAndResumes) {
    // The stored 1250 coins are there for the label check below, where thousands are shortened to
    // one decimal: 1.2k.
    ProgramResult result = Play(3000, {"--set-pref", "coins=1250"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    std::vector<std::string> lines = LogLines();
    // Gives the index of the first line equal to the text, or the number of lines when there is
    // none. A missing line would therefore sort last, which is why the counts are checked before
    // the order.
    auto first = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) - lines.begin(); };
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Starting game"), 1);
    EXPECT_GE(std::count(lines.begin(), lines.end(), "Go To next Spline"), 2);
    EXPECT_LT(first("Starting game"), first("Go To next Spline"));
    EXPECT_THAT(lines, ::testing::Contains("Event name: af_level_1_start"));

    json state = State();
    EXPECT_EQ(state["scene"], "Level1");
    EXPECT_EQ(state["frame"], 3000);
    EXPECT_EQ(state["isGameStarted"], true);
    EXPECT_EQ(state["timeScale"], 1.0);
    EXPECT_EQ(state["health"], 3);
    EXPECT_EQ(state["chunks"], 2);
    EXPECT_GE(state["cars"].get<int>(), 2); // at least one car on each live chunk
    EXPECT_THAT(state["screens"], ElementsAre("ingameUI"));
    EXPECT_THAT(state["buttons"], ElementsAre("PauseButton", "AdBanner"));
    EXPECT_EQ(state["labels"]["coinsMainText"], "1.2k");
    EXPECT_EQ(state["labels"]["levelCycleIDText"], "1");
    // Only the prefix is compared, so a new version number does not break the test.
    EXPECT_THAT(state["labels"]["currentVersion"].get<std::string>(), HasSubstr("Version: "));
    EXPECT_EQ(state["settings"]["isSoundOn"], true);
    EXPECT_EQ(state["settings"]["masterVolume"], 1.0);

    const json& rider = state["rider"];
    EXPECT_EQ(rider["enabled"], true);
    EXPECT_EQ(rider["isStunned"], false);
    EXPECT_EQ(rider["isScreenTouched"], false);
    EXPECT_EQ(rider["followSpeed"], 10.0);             // released: the slow speed of level 1
    // The pointer stays 5 pixels right of its press point for the 65 frames from 61 to 126. At
    // 0.02 units a pixel each frame that is 0.1 a frame, 6.5 in all, taking x from 11 to 17.5. The
    // second hold never leaves its press point and adds nothing.
    EXPECT_NEAR(rider["x"].get<double>(), 17.5, 1e-3); // steered 6.5 units right of its start, and held there
    EXPECT_GT(rider["z"].get<double>(), 500.0);
    // Each car with its way and where it rides: the cars with the rider in the lanes at 11 and 20.
    ASSERT_EQ(state["traffic"].size(), state["cars"].get<size_t>());
    for (const json& car : state["traffic"]) {
        EXPECT_THAT(car["direction"].get<std::string>(), ::testing::AnyOf("forward", "backward"));
        EXPECT_TRUE(car["knockedOut"].is_boolean()); // the enemy may have knocked one out
        EXPECT_GT(car["z"].get<double>(), rider["z"].get<double>() - kLongestChunk) << "on a live chunk";
        // A knocked-out car may be anywhere across the road, so only forward cars still driving
        // are held to the two lanes.
        if (car["direction"] == "forward" && !car["knockedOut"].get<bool>()) {
            EXPECT_THAT(car["x"].get<double>(), ::testing::AnyOf(DoubleNear(11.0, 1e-3), DoubleNear(20.0, 1e-3)));
        }
    }
    // The pickups still on the road, and the rider's effects: let go and riding straight, none shows.
    ASSERT_TRUE(state["pickups"].is_array());
    // Without this the loop below would pass on an empty list, having checked nothing.
    EXPECT_FALSE(state["pickups"].empty());
    for (const json& pickup : state["pickups"]) {
        EXPECT_THAT(pickup["kind"].get<std::string>(), ::testing::AnyOf("coin", "heal"));
        EXPECT_TRUE(pickup["x"].is_number());
        EXPECT_GT(pickup["z"].get<double>(), rider["z"].get<double>() - kLongestChunk) << "on a live chunk";
    }
    EXPECT_EQ(state["effects"], json({{"dust", false}, {"lightning", false}}));
    // The camera rides behind the rider and looks down on the road, which reaches on past the end of the fog.
    EXPECT_LT(state["camera"]["z"].get<double>(), rider["z"].get<double>());
    EXPECT_NEAR(state["camera"]["x"].get<double>(), rider["x"].get<double>(), 0.5);
    EXPECT_GT(state["camera"]["pitch"].get<double>(), 5.0);
    EXPECT_EQ(state["view"]["fogEnd"], 200.0);
    EXPECT_GT(state["view"]["roadAhead"].get<double>(), 200.0);
}

TEST_F(LevelRunTest, ARunEndedWhilePausedShowsThePauseScreenWithTheRiderStunned) {
    // Frame 650 falls between the pause press at 620 and the resume press at 700.
    ProgramResult result = Play(650);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json state = State();
    EXPECT_EQ(state["timeScale"], 0.0);
    EXPECT_THAT(state["screens"], ElementsAre("pauseUI"));
    EXPECT_THAT(state["buttons"], ElementsAre("ResumeButton", "RestartButton", "AdBanner"));
    EXPECT_EQ(state["rider"]["isStunned"], true);
    EXPECT_EQ(state["rider"]["tempImmortal"], true);
}

TEST_F(LevelRunTest, TheBootSceneReportsNoGameplay) {
    // Calls the program directly because this run needs no replay: after one frame without input
    // the boot scene is still showing.
    ProgramResult result = RunProgram(
        {"--headless", "--frames", "1", "--data-dir", dataDir, "--state", (scratch / "state.json").string()}, scratch);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json state = State();
    EXPECT_EQ(state["scene"], "Boot");
    // Indexing a non-const json object with an absent key yields null, so a field left out passes
    // just like one reported as null.
    for (const char* field : {"rider", "health", "coinsCollected", "coinsTotalCollected", "isGameStarted", "chunks",
                              "cars", "traffic", "enemy", "enemiesOnLevel", "bombs", "pickups", "effects", "camera"})
        EXPECT_TRUE(state[field].is_null()) << field;
    EXPECT_EQ(state["view"], json({{"fogEnd", nullptr}, {"roadAhead", nullptr}}));
    EXPECT_TRUE(state["labels"]["coinsMainText"].is_null());
    EXPECT_TRUE(state["settings"]["isSoundOn"].is_null());
    EXPECT_TRUE(state["screens"].empty());
    EXPECT_TRUE(state["buttons"].empty());
}

// The program takes the level file next to it first; a bad one stops the game before any level starts.
TEST_F(LevelRunTest, ABadLevelFileStopsTheGameWithStatusOneNamingTheFault) {
    // The program gets its own copy in the scratch directory, so the faulty level file can lie
    // next to it while the real assets stay untouched.
    std::filesystem::path bin = scratch / "bin";
    std::filesystem::create_directories(bin / "assets");
    std::filesystem::copy_file(BinaryDir() / "lanerider", bin / "lanerider");
    json levels = json::parse(ReadFile(std::filesystem::path(LR_TEST_SOURCE_DIR) / "assets" / "levels.json"));
    // Index 3 is level 4. Equal speeds are the nearest case that breaks the rule, since the
    // maximum must lie above the minimum.
    levels["levels"][3]["maxSpeed"] = levels["levels"][3]["minSpeed"];
    WriteFile(bin / "assets" / "levels.json", levels.dump(2));

    std::string state = (scratch / "state.json").string();
    // Read before the variable is overridden, so the original directory can be put back right
    // after the run. The environment belongs to the whole test process, and later tests would
    // otherwise look for the program in a deleted directory.
    const std::string builtDir = BinaryDir().string();
    ::setenv("LR_BINARY_DIR", bin.c_str(), 1);
    ProgramResult result =
        RunProgram({"--headless", "--frames", "100", "--data-dir", dataDir, "--state", state}, scratch);
    ::setenv("LR_BINARY_DIR", builtDir.c_str(), 1);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err, HasSubstr("levels.json: level 4: \"maxSpeed\" must be a number above minSpeed"));
    // The data directory was new for this test, so the two missing files show that the run stopped
    // before it reported a state or saved preferences.
    EXPECT_FALSE(std::filesystem::exists(state));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dataDir) / "prefs.txt"));
}

} // namespace
} // namespace lr::test

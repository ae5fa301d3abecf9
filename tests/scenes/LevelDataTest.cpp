#include "scenes/LevelData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace lr {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

std::filesystem::path ShippedFile() {
    return std::filesystem::path(LR_TEST_SOURCE_DIR) / "assets" / "levels.json";
}

json ShippedJson() {
    std::ifstream in(ShippedFile());
    return json::parse(in);
}

TEST(LevelDataTest, TheShippedLevelsLoadAndEachIsHarderThanTheOneBefore) {
    std::string error;
    std::optional<LevelData> data = LevelData::Load(ShippedFile(), &error);
    ASSERT_TRUE(data) << error;
    ASSERT_EQ(data->levels().size(), 12u);
    for (int n = 1; n <= 12; ++n) {
        const LevelSettings& level = data->level(n);
        EXPECT_EQ(level.level, n);
        // Three kinds of different lengths in every level, so the road never repeats one piece.
        std::set<float> lengths;
        for (const std::string& name : level.chunkKinds) {
            ASSERT_NE(data->chunkKind(name), nullptr) << name;
            lengths.insert(data->chunkKind(name)->length);
        }
        EXPECT_GE(lengths.size(), 3u) << "level " << n;
        if (n > 1) {
            const LevelSettings& before = data->level(n - 1);
            EXPECT_GE(level.enemies, before.enemies);
            EXPECT_GE(level.maxSpeed, before.maxSpeed);
            EXPECT_GE(level.maxCarsOnSpline, before.maxCarsOnSpline);
            // The enemy keeps closer to the rider's top speed and changes lanes faster.
            EXPECT_GE(level.enemy.defaultSpeed / level.maxSpeed, before.enemy.defaultSpeed / before.maxSpeed);
            EXPECT_GE(level.enemy.horizontalSpeed, before.enemy.horizontalSpeed);
            EXPECT_LE(level.enemy.timeBetweenThrowingBombs, before.enemy.timeBetweenThrowingBombs);
        }
    }
    EXPECT_FALSE(data->level(1).bombs);
    EXPECT_TRUE(data->level(12).bombs);
    EXPECT_LT(data->level(1).enemies, data->level(12).enemies);
}

TEST(LevelDataTest, TheGameFileIsFound) {
    std::string error;
    std::optional<std::filesystem::path> file = LevelData::Locate(&error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->filename(), "levels.json");
    EXPECT_TRUE(LevelData::LoadGameFile(&error)) << error;
}

// Each bad file gives one message that names the file, the level (or chunk kind) and the field.
TEST(LevelDataTest, ABadFileIsRefusedNamingTheFileTheLevelAndTheField) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        std::vector<std::string> message;
    };
    auto level = [](json& root, int n) -> json& { return root["levels"][n - 1]; };
    const std::vector<Case> cases = {
        {"max speed not above min speed",
         [&](json& r) { level(r, 4)["maxSpeed"] = level(r, 4)["minSpeed"]; },
         {"level 4: \"maxSpeed\" must be a number above minSpeed"}},
        {"missing field", [&](json& r) { level(r, 2).erase("bombs"); }, {"level 2: \"bombs\" is missing"}},
        {"text for a count",
         [&](json& r) { level(r, 7)["enemies"] = "three"; },
         {"level 7: \"enemies\" must be a whole number"}},
        {"fractional count",
         [&](json& r) { level(r, 7)["enemies"] = 4.5; },
         {"level 7: \"enemies\" must be a whole number"}},
        {"unknown chunk kind",
         [&](json& r) {
             level(r, 3)["chunkKinds"] = {"flat", "ramp"};
         },
         {"level 3: \"chunkKinds\" names \"ramp\""}},
        {"bad colour",
         [&](json& r) { level(r, 5)["theme"]["road"] = "#12345"; },
         {"level 5: \"theme.road\" must be a colour"}},
        {"traffic range upside down",
         [&](json& r) {
             level(r, 9)["minCarsOnSpline"] = 5;
             level(r, 9)["maxCarsOnSpline"] = 4;
         },
         {"level 9: \"maxCarsOnSpline\" must be a whole number from minCarsOnSpline (5)"}},
        {"easier than the level before",
         [&](json& r) { level(r, 6)["enemies"] = 1; },
         {"level 6: \"enemies\" must not be below level 5's"}},
        {"no harder than the level before",
         [&](json& r) { level(r, 8) = level(r, 7), level(r, 8)["level"] = 8; },
         {"level 8: must be harder than level 7"}},
        {"misspelt field", [&](json& r) { level(r, 10)["maxSped"] = 30; }, {"level 10: unknown field \"maxSped\""}},
        {"levels out of order", [&](json& r) { level(r, 2)["level"] = 3; }, {"level 2: \"level\" must be 2"}},
        {"chunk too short to ride for a second",
         [&](json& r) { r["chunkKinds"]["steep"]["length"] = 40; },
         {"chunk kind \"steep\": \"length\" must be a number from 60"}},
        {"hill too steep",
         [&](json& r) { r["chunkKinds"]["steep"]["hillHeight"] = 10; },
         {"chunk kind \"steep\": \"hillHeight\" is too steep"}},
        {"eleven levels", [&](json& r) { r["levels"].erase(11); }, {"\"levels\" must be a list of exactly 12 levels"}},
        {"no enemy values", [&](json& r) { level(r, 2).erase("enemy"); }, {"level 2: \"enemy\" is missing"}},
        {"an enemy as fast as the held rider",
         [&](json& r) { level(r, 1)["enemy"]["maxSpeed"] = level(r, 1)["maxSpeed"]; },
         {"level 1: enemy: \"maxSpeed\" must be", "below the rider's maxSpeed (20)"}},
        {"an enemy the released rider keeps up with",
         [&](json& r) { level(r, 1)["enemy"]["defaultSpeed"] = 9.5; },
         {"level 1: enemy: \"defaultSpeed\" must be a number above minSpeed and the rider's minSpeed (10)"}},
        {"a volley sooner than its warning",
         [&](json& r) { level(r, 3)["enemy"]["timeBetweenThrowingBombs"] = 1.5; },
         {"level 3: enemy: \"timeBetweenThrowingBombs\" must be a number of seconds from 2"}},
        {"a lane drift past the lane",
         [&](json& r) { level(r, 5)["enemy"]["horizontalSpeed"] = 1.5; },
         {"level 5: enemy: \"horizontalSpeed\" must be a share"}},
        {"misspelt enemy field",
         [&](json& r) { level(r, 4)["enemy"]["boost"] = 1; },
         {"level 4: enemy: unknown field \"boost\""}},
    };
    for (const Case& c : cases) {
        json root = ShippedJson();
        c.spoil(root);
        std::string error;
        EXPECT_FALSE(LevelData::Parse(root.dump(), "assets/levels.json", &error)) << c.what;
        EXPECT_THAT(error, HasSubstr("assets/levels.json: ")) << c.what;
        for (const std::string& part : c.message)
            EXPECT_THAT(error, HasSubstr(part)) << c.what;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what; // one line
    }
}

TEST(LevelDataTest, UnreadableOrBrokenFilesAreNamed) {
    std::string error;
    EXPECT_FALSE(LevelData::Parse("{\"format\": 1,\n \"levels\": [}", "levels.json", &error));
    EXPECT_THAT(error, HasSubstr("levels.json: not valid JSON"));
    EXPECT_THAT(error, HasSubstr("line 2"));

    EXPECT_FALSE(LevelData::Load("/nonexistent/levels.json", &error));
    EXPECT_THAT(error, HasSubstr("/nonexistent/levels.json: cannot be read"));
}

} // namespace
} // namespace lr

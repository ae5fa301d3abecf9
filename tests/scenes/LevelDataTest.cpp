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

/*
 * Checks that GameTuning accepts the shipped tuning.json and refuses damaged ones with a message
 * that says where the damage is. Most refusals start from the shipped file, spoiled in one place,
 * so that a refusal can be put down to that one change. Damage that a JSON value can hold is done
 * on the parsed tree and then dumped; repeated keys and NUL bytes are put into the dumped text.
 * Parse takes the text and the name to show in errors, while Load, LoadGameFile and Locate work on
 * real paths.
 */
#include "scenes/GameTuning.h"

#include "scenes/LevelData.h"
#include "support/DataFileChecks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

namespace lr {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

std::filesystem::path ShippedFile() {
    return test::ShippedFile("tuning.json");
}
// Returned by value, so a caller may spoil its tree without touching the one the next caller gets.
json ShippedJson() {
    return test::ShippedJson("tuning.json");
}

TEST(GameTuningTest, TheShippedTuningLoadsAndIsFoundBesideTheLevels) {
    std::string error;
    std::optional<GameTuning> tuning = GameTuning::Load(ShippedFile(), &error);
    ASSERT_TRUE(tuning) << error;
    // These relations between fields matter more than the numbers themselves: the rider starts
    // strictly between the borders, the view can widen, and a coin group ends before the next one
    // begins.
    EXPECT_LT(tuning->rider.leftEdgeBorder, tuning->rider.startX);
    EXPECT_LT(tuning->rider.startX, tuning->rider.rightEdgeBorder);
    EXPECT_GT(tuning->camera.maxFieldOfView, tuning->camera.fieldOfView);
    EXPECT_GT(tuning->pickups.coinGroupSpacing, tuning->pickups.CoinGroupLength());

    // Here no path is given, so the game's own search has to find the file. Comparing parent
    // folders then shows that the tuning and the levels come from the same place.
    std::optional<GameTuning> game = GameTuning::LoadGameFile(&error);
    ASSERT_TRUE(game) << error;
    std::optional<std::filesystem::path> levels = LevelData::Locate(&error);
    ASSERT_TRUE(levels) << error;
    EXPECT_EQ(std::filesystem::path(game->fileName()).parent_path(), levels->parent_path());
}

TEST(GameTuningTest, ABadFileIsRefusedNamingTheFileAndTheField) {
    // spoil edits a fresh copy of the shipped tree, and message holds the text the error is
    // expected to contain. Limits quoted in a message, such as -18 and 23 for the borders, come
    // from the shipped values of neighbouring fields, so retuning the file means updating these
    // rows too.
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        std::vector<std::string> message;
    };
    const Case cases[] = {
        {"not an object", [](json& r) { r = json::array(); }, {"must hold an object with \"format\""}},
        {"another format", [](json& r) { r["format"] = 2; }, {"\"format\" must be 1"}},
        {"a section missing", [](json& r) { r.erase("camera"); }, {"\"camera\" is missing"}},
        {"a section that is not an object", [](json& r) { r["fog"] = 90; }, {"\"fog\" must be an object"}},
        {"an unknown section", [](json& r) { r["weather"] = json::object(); }, {"unknown field \"weather\""}},
        {"misspelt field", [](json& r) { r["rider"]["startx"] = 6; }, {"rider: unknown field \"startx\""}},
        {"a field missing", [](json& r) { r["posture"].erase("bikeRoll"); }, {"posture: \"bikeRoll\" is missing"}},
        {"borders the wrong way round",
         [](json& r) { r["rider"]["rightEdgeBorder"] = -20; },
         {"rider: \"rightEdgeBorder\" must be a world x above leftEdgeBorder (-18)"}},
        {"a start beside the road",
         [](json& r) { r["rider"]["startX"] = 30; },
         {"rider: \"startX\" must be a world x between the borders (-18 and 23)"}},
        {"no steering", [](json& r) { r["rider"]["horizontalSpeed"] = 0; }, {"rider: \"horizontalSpeed\" must be"}},
        {"more hearts than the rows hold",
         [](json& r) { r["rider"]["maxHealth"] = 7; },
         {"rider: \"maxHealth\" must be a whole number from 1 to 6"}},
        {"hearts as a fraction", [](json& r) { r["rider"]["maxHealth"] = 2.5; }, {"rider: \"maxHealth\" must be"}},
        {"a view that narrows while held",
         [](json& r) { r["camera"]["maxFieldOfView"] = 50; },
         {"camera: \"maxFieldOfView\" must be degrees from fieldOfView (60)"}},
        {"an offset of two numbers",
         [](json& r) {
             // The braces make a JSON array of two numbers, which is one short of the x, y and z
             // the field needs.
             r["camera"]["offset"] = {0, 9.5};
         },
         {"camera: \"offset\" must be a list of three numbers"}},
        {"an offset with text in it",
         [](json& r) { r["camera"]["offset"][1] = "high"; },
         {"camera: \"offset.y\" must be from -100 to 100"}},
        {"a view that tilts past the road's rise",
         [](json& r) { r["camera"]["slopeShare"] = 1.5; },
         {"camera: \"slopeShare\" must be a share from 0 to 1"}},
        {"an enemy that slows down nearer than it speeds up",
         [](json& r) { r["enemies"]["farDistance"] = 15; },
         {"enemies: \"farDistance\" must be a distance beyond nearDistance (20)"}},
        {"a flat damage zone",
         [](json& r) { r["enemies"]["damageZone"][2] = 0; },
         {"enemies: \"damageZone.z\" must be from 0.1 to 50"}},
        {"a chance over a hundred", [](json& r) { r["pickups"]["healChance"] = 140; }, {"pickups: \"healChance\""}},
        {"coin groups that overlap",
         [](json& r) { r["pickups"]["coinGroupSpacing"] = 20; },
         {"pickups: \"coinGroupSpacing\" must be a distance above the longer coin group's length (24)"}},
        {"fog that ends before it starts",
         [](json& r) { r["fog"]["end"] = 50; },
         {"fog: \"end\" must be a distance beyond start (60), at most 400, the longest chunk"}},
        // Numbers are checked as the floats the game keeps.
        {"a torque that is 0 as a float",
         [](json& r) { r["traffic"]["hitTorque"] = 1e-50; },
         {"traffic: \"hitTorque\" must be a number from 0 to 10000 (1e-50 is too close to 0)"}},
        {"a mass too large for a float",
         [](json& r) { r["traffic"]["carMass"] = 1e39; },
         {"traffic: \"carMass\" must be kilograms above 0, at most 1000 (1e+39 is too large)"}},
        {"a field name that clears the terminal",
         [](json& r) { r["fog"]["\x1b[2J"] = 1; },
         {"fog: unknown field \"\\x1b[2J\""}},
    };
    for (const Case& c : cases) {
        // Loaded again for each case, so the damage of one row does not carry over into the next.
        json root = ShippedJson();
        c.spoil(root);
        std::string error;
        // Parse returns an optional; has_value() keeps only whether the text was accepted, because
        // the tuning itself is of no interest here.
        const bool parsed = GameTuning::Parse(root.dump(), "assets/tuning.json", &error).has_value();
        test::ExpectRefused(parsed, error, "assets/tuning.json", c.message, c.what);
    }
}

TEST(GameTuningTest, RepeatedKeysNulBytesAndUnreadableFilesAreRefused) {
    const std::string shipped = ShippedJson().dump();
    auto with = [&](const std::string& from, const std::string& to) { return test::Replaced(shipped, from, to); };
    struct Case {
        std::string text;
        std::string message;
    };
    // A JSON object in memory keeps one value per key, so repeats can only be made in the text.
    // The NUL is built with an explicit length, since a plain C string would end before it and add
    // nothing.
    const Case cases[] = {
        {with("\"pitch\":20", "\"pitch\":20,\"pitch\":30"), "\"camera.pitch\" is given twice"},
        {with("\"fog\":", "\"fog\":{},\"fog\":"), "\"fog\" is given twice"},
        {shipped + std::string("\0", 1), "holds a NUL byte at line 1"},
        {"{\"format\": 1,", "not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(GameTuning::Parse(c.text, "assets/tuning.json", &error)) << c.message;
        EXPECT_THAT(error, HasSubstr("assets/tuning.json: " + c.message));
    }
    std::string error;
    // /dev/zero opens and never ends, so Load has to turn it down instead of reading until the
    // end.
    EXPECT_FALSE(GameTuning::Load("/dev/zero", &error));
    EXPECT_THAT(error, HasSubstr("/dev/zero: cannot be read"));
    // With a list of candidates, the error names the path that was tried, so a player can see
    // where the file was expected.
    EXPECT_FALSE(GameTuning::Locate({"/nonexistent/assets/tuning.json"}, &error));
    EXPECT_THAT(error, HasSubstr("tuning.json: not found (looked in /nonexistent/assets/tuning.json)"));
}

} // namespace
} // namespace lr

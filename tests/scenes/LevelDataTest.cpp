/*
 * Checks how LevelData finds, parses and validates levels.json. The shipped file must load and get
 * harder from level to level, and spoiled copies must be refused with an error that names the
 * place. Parsing also takes a GameTuning, because some limits come from it: the fog's end sets the
 * shortest chunk, and the bomb warning sets the shortest gap between volleys. The tests for those
 * two rules therefore change the tuning along with the file. Locate is tested apart from parsing,
 * on a temporary folder whose contents change step by step.
 */
#include "scenes/LevelData.h"

#include "platform/core/TempDir.h"
#include "support/DataFileChecks.h"
#include "support/ShippedTuning.h"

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
using test::ShippedTuning;
using ::testing::HasSubstr;

std::filesystem::path ShippedFile() {
    return test::ShippedFile("levels.json");
}
// Each call gives a tree of its own, which the tests below edit freely before dumping it back to
// text for Parse.
json ShippedJson() {
    return test::ShippedJson("levels.json");
}

TEST(LevelDataTest, TheShippedLevelsLoadAndEachIsHarderThanTheOneBefore) {
    std::string error;
    std::optional<LevelData> data = LevelData::Load(ShippedFile(), ShippedTuning(), &error);
    ASSERT_TRUE(data) << error;
    // An ASSERT, because the loop below asks for levels 1 to 12 by number and makes no sense with
    // fewer.
    ASSERT_EQ(data->levels().size(), 12u);
    for (int n = 1; n <= 12; ++n) {
        const LevelSettings& level = data->level(n);
        EXPECT_EQ(level.level, n);
        // Three kinds of different lengths in every level, so the road never repeats one piece.
        std::set<float> lengths;
        for (const std::string& name : level.chunkKinds) {
            // A level refers to its chunk kinds by name, and chunkKind gives null for a name it
            // does not know. The check must come before the length is read through that pointer.
            ASSERT_NE(data->chunkKind(name), nullptr) << name;
            lengths.insert(data->chunkKind(name)->length);
        }
        EXPECT_GE(lengths.size(), 3u) << "level " << n;
        // Level 1 has nothing before it to compare with. From level 2 on, a single value may stay
        // equal to the previous level's, hence GE and LE; a shorter pause between volleys counts
        // as harder, so that one comparison runs the other way.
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
    // The steps above would also pass if these values stayed flat throughout, so the two ends are
    // compared to show a real rise over the game.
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
    // A row's message may come in several pieces where the text between them is not fixed. The row
    // for a short chunk is split around the path of the tuning file, which depends on where that
    // file was found.
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        std::vector<std::string> message;
    };
    // Levels count from 1 and the list from 0, so level 4 is entry 3. The explicit json& return
    // type matters: without it the lambda would return a copy, and the edits would never reach the
    // root.
    auto level = [](json& root, int n) -> json& { return root["levels"][n - 1]; };
    // The last rows turn on float limits. 1e-50 becomes 0 as a float, 1e-40 and 1e-39 survive only
    // as denormals below about 1.2e-38, and 1e39 is beyond the largest float, about 3.4e38. In the
    // row that copies level 7 over level 8, the number is set back to 8, so that the difficulty
    // rule is what fails and not the numbering. erase(11) removes the twelfth level, since the
    // index starts at 0.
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
             // The braces make a JSON array of two names. "flat" exists, so the message must
             // single out "ramp".
             level(r, 3)["chunkKinds"] = {"flat", "ramp"};
         },
         {"level 3: \"chunkKinds\" names \"ramp\""}},
        {"bad colour",
         [&](json& r) { level(r, 5)["theme"]["road"] = "#12345"; },
         {"level 5: \"theme.road\" must be a colour"}},
        {"traffic range upside down",
         [&](json& r) {
             // Both ends are set, so the range is upside down whatever the shipped level holds,
             // and the 5 in the expected message is the one written here.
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
        {"chunk too short to reach past the fog",
         [&](json& r) { r["chunkKinds"]["steep"]["length"] = 150; },
         {"chunk kind \"steep\": \"length\" must be a number from 200 to 400 (the chunk ahead of the rider must "
          "reach past the fog, full at 200 in ",
          "tuning.json)"}},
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
        // Numbers are checked as the floats the game rides with.
        {"a speed that is 0 as a float",
         [&](json& r) { level(r, 1)["minSpeed"] = 1e-50; },
         {"level 1: \"minSpeed\" must be a number above 0 (1e-50 is too close to 0)"}},
        {"a denormal speed",
         [&](json& r) { level(r, 1)["minSpeed"] = 1e-40; },
         {"level 1: \"minSpeed\" must be a number above 0 (1e-40 is too close to 0"}},
        {"a denormal hill",
         [&](json& r) { r["chunkKinds"]["flat"]["hillHeight"] = 1e-39; },
         {"chunk kind \"flat\": \"hillHeight\" must be a number from 0 to 10 (1e-39 is too close to 0"}},
        {"a speed too large for a float",
         [&](json& r) { level(r, 3)["maxSpeed"] = 1e39; },
         {"level 3: \"maxSpeed\" must be a number above minSpeed (1e+39 is too large)"}},
        {"a field name that clears the terminal",
         [&](json& r) { level(r, 2)["\x1b[2J"] = 1; },
         {"level 2: unknown field \"\\x1b[2J\""}},
    };
    for (const Case& c : cases) {
        // A fresh tree per row keeps the damage to one place, so the error can be tied to this
        // row's change.
        json root = ShippedJson();
        c.spoil(root);
        std::string error;
        const bool parsed = LevelData::Parse(root.dump(), "assets/levels.json", ShippedTuning(), &error).has_value();
        test::ExpectRefused(parsed, error, "assets/levels.json", c.message, c.what);
    }
}

// What a JSON parser lets through by itself: keys given twice (the last would win) and NUL bytes.
TEST(LevelDataTest, RepeatedKeysAndNulBytesAreRefused) {
    // The dump is compact, so the search strings below must match it without spaces, and the whole
    // text is a single line. The column expected for a NUL after it is therefore the text's size
    // plus 1.
    const std::string shipped = ShippedJson().dump();
    auto with = [&](const std::string& from, const std::string& to) { return test::Replaced(shipped, from, to); };
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {with("\"level\":4,", "\"level\":4,\"maxSpeed\":99,"), "level 4: \"maxSpeed\" is given twice"},
        {with("\"level\":1,", "\"level\":1,\"level\":1,"), "level 1: \"level\" is given twice"},
        {with("\"road\":\"#45484f\"", "\"road\":\"#45484f\",\"road\":\"#000000\""),
         "level 1: \"theme.road\" is given twice"},
        {with("\"hills\":0,", "\"hills\":0,\"hills\":1,"), "chunk kind \"flat\": \"hills\" is given twice"},
        {with("\"flat\":", "\"flat\":{},\"flat\":"), "chunk kind \"flat\" is given twice"},
        {with("\"format\":1", "\"format\":1,\"format\":1"), "\"format\" is given twice"},
        {"{\"format\": 1, \"levels\": {\"first\": 1, \"first\": 2}}", "\"levels.first\" is given twice"},
        {shipped + std::string("\0garbage", 8),
         "holds a NUL byte at line 1, column " + std::to_string(shipped.size() + 1)},
        {"{\n  \"format\": 1,\n  \"x" + std::string(1, '\0') + "\": 2}", "holds a NUL byte at line 3, column 5"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LevelData::Parse(c.text, "assets/levels.json", ShippedTuning(), &error)) << c.message;
        EXPECT_THAT(error, HasSubstr("assets/levels.json: " + c.message));
    }
}

// The shortest chunk is the one that still reaches past the fog of the tuning the levels are played with, and
// never shorter than the hand-over needs however near the fog.
TEST(LevelDataTest, ChunksReachPastTheFogOfTheTuningTheLevelsArePlayedWith) {
    // shortest is the smallest length that must be accepted for this fogEnd, and rule is the end
    // of the message for a length just below it.
    struct Case {
        float fogEnd;
        float shortest;
        std::string rule;
    };
    const std::string tuningFile = ShippedTuning().fileName();
    // With fog ending at 220, a length of 219 is refused and 220 accepted. With fog ending at 30
    // the fixed minimum of 60 takes over, so 59 is refused and 60 accepted, and the message no
    // longer mentions fog.
    for (const Case& c : {Case{220.0f, 220.0f,
                               "a number from 220 to 400 (the chunk ahead of the rider must reach "
                               "past the fog, full at 220 in " +
                                   tuningFile + ")"},
                          Case{30.0f, LevelData::kMinChunkLength, "a number from 60 to 400"}}) {
        SCOPED_TRACE(c.fogEnd);
        GameTuning tuning = ShippedTuning();
        // The start is moved to 10 so that it stays before both fog ends tried here, 30 as well as
        // 220.
        tuning.fog.start = 10.0f;
        tuning.fog.end = c.fogEnd;
        std::string error;
        json file = ShippedJson();
        // Every kind gets a length well inside both ranges, so that only "flat", changed next, can
        // be the reason for a refusal.
        for (json& kind : file["chunkKinds"])
            kind["length"] = 300;
        file["chunkKinds"]["flat"]["length"] = c.shortest - 1.0f;
        EXPECT_FALSE(LevelData::Parse(file.dump(), "levels.json", tuning, &error));
        // ends_with pins the end of the message, so a fog explanation added to the plain 60 to 400
        // rule would fail here, which a substring check would let through.
        EXPECT_TRUE(error.ends_with("chunk kind \"flat\": \"length\" must be " + c.rule)) << error;
        // The same file with only this length raised by 1 must now load, which pins the limit from
        // both sides and shows that it is inclusive.
        file["chunkKinds"]["flat"]["length"] = c.shortest;
        EXPECT_TRUE(LevelData::Parse(file.dump(), "levels.json", tuning, &error)) << error;
    }
}

// An enemy's volleys come no sooner than its marker's warning of them, however long the tuning makes that.
TEST(LevelDataTest, VolleysWaitAtLeastTheWarningTheTuningGivesThem) {
    GameTuning tuning = ShippedTuning();
    // The gap of 2.5 seconds set below lies between the shipped minimum of 2 and this 3, so the
    // tuning alone decides whether the file is accepted.
    tuning.enemies.bombWarningSeconds = 3.0f;
    json file = ShippedJson();
    file["levels"][0]["enemy"]["timeBetweenThrowingBombs"] = 2.5;
    std::string error;
    EXPECT_FALSE(LevelData::Parse(file.dump(), "levels.json", tuning, &error));
    EXPECT_THAT(error, HasSubstr("level 1: enemy: \"timeBetweenThrowingBombs\" must be a number of seconds from 3 "
                                 "(the marker's warning) to 60"));
    // The very same text loads with the shipped tuning, which shows that the refusal above came
    // from the longer warning and not from something else in the file.
    EXPECT_TRUE(LevelData::Parse(file.dump(), "levels.json", ShippedTuning(), &error)) << error;
}

TEST(LevelDataTest, UnreadableOrBrokenFilesAreNamed) {
    std::string error;
    EXPECT_FALSE(LevelData::Parse("{\"format\": 1,\n \"levels\": [}", "levels.json", ShippedTuning(), &error));
    EXPECT_THAT(error, HasSubstr("levels.json: not valid JSON"));
    EXPECT_THAT(error, HasSubstr("line 2"));

    EXPECT_FALSE(LevelData::Load("/nonexistent/levels.json", ShippedTuning(), &error));
    // The whole message is compared, including the system's own wording for a missing file, so
    // this line expects a Unix-like platform, as /dev/zero below does.
    EXPECT_EQ(error, "/nonexistent/levels.json: cannot be read: No such file or directory");
    EXPECT_FALSE(LevelData::Load("/dev/zero", ShippedTuning(), &error));
    EXPECT_EQ(error, "/dev/zero: cannot be read: is a device or terminal, not a file");
}

// The game takes the first levels.json it finds; one that is there but broken is an error, not a reason to go
// on to the next.
TEST(LevelDataTest, TheFirstLevelFileFoundIsTheOneUsed) {
    test::TempDir dir;
    const auto beside = dir / "beside.json";
    const auto source = dir / "source.json";
    // Only the second candidate exists at first, so Locate has to pass over the missing one to
    // reach it.
    test::WriteAll(source, ShippedJson().dump());
    std::string error;

    EXPECT_EQ(LevelData::Locate({beside, source}, &error), source) << error;

    // An empty object is no valid level file, yet Locate must return it: it picks by presence and
    // leaves the contents to the loading step.
    test::WriteAll(beside, "{}");
    EXPECT_EQ(LevelData::Locate({beside, source}, &error), beside) << error;
    // beside is removed after each step because the next one puts a different kind of entry at the
    // same path.
    std::filesystem::remove(beside);

    // source is still a good file here, so a refusal proves that the search stops at the first
    // entry found and does not fall back.
    std::filesystem::create_directory(beside);
    EXPECT_FALSE(LevelData::Locate({beside, source}, &error));
    EXPECT_EQ(error, "levels.json: found " + beside.string() + ", which is not a regular file");
    std::filesystem::remove(beside);

    // The target does not exist. A check that follows links would see nothing at this path and
    // move on to source, so the link itself has to be noticed and reported along with its target.
    std::filesystem::create_symlink("gone.json", beside);
    EXPECT_FALSE(LevelData::Locate({beside, source}, &error));
    EXPECT_EQ(error, "levels.json: found " + beside.string() + " (a link to gone.json), which leads nowhere");
    std::filesystem::remove(beside);

    // With both candidates gone the search really is empty-handed, and the error lists the paths
    // in the order they were tried.
    std::filesystem::remove(source);
    EXPECT_FALSE(LevelData::Locate({beside, source}, &error));
    EXPECT_EQ(error, "levels.json: not found (looked in " + beside.string() + ", " + source.string() + ")");
}

} // namespace
} // namespace lr

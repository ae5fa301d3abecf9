/*
 * Turns the JSON text of the levels into a LevelData, or into one message about the first thing
 * found wrong. Parse reads the chunk kinds first, then each level in list order, since a level is
 * checked against the kinds, the tuning and the level before it. The helpers share one convention:
 * they fill an out parameter, return false at the first failure and leave the message in the
 * caller's `error`. Load reads a file and hands it to Parse, and LoadGameFile finds both game
 * files and loads the tuning first, because the level checks take bounds from it.
 */
#include "scenes/LevelData.h"

#include "level/SceneLoader.h"
#include "platform/core/Quote.h"
#include "scenes/DataFile.h"
#include "scenes/FieldChecker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <sstream>

namespace lr {

namespace {

using nlohmann::json;

// Reads one named entry of "chunkKinds" into `kind`. The length is settled before the slope is
// worked out, so the division below has a divisor of at least kMinChunkLength.
bool ParseChunkKind(const std::string& name, const json& value, const std::string& file, const GameTuning& tuning,
                    ChunkKind& kind, std::string* error) {
    FieldChecker check(value, file + ": chunk kind " + Quote(name) + ": ", error);
    if (!value.is_object())
        return check.Fail("must be an object with \"length\", \"hills\" and \"hillHeight\"");
    if (!check.OnlyFields({"length", "hills", "hillHeight"}))
        return false;
    kind.name = name;
    // The larger of the two minimums wins: with a fog end of 90 the shortest chunk is 90, with a
    // fog end of 50 it stays 60. The message mentions the fog just when the fog is what sets the
    // limit.
    const bool fogFarther = tuning.fog.end > LevelData::kMinChunkLength;
    const float shortest = fogFarther ? tuning.fog.end : LevelData::kMinChunkLength;
    // A stream prints a whole float as "90", where std::to_string would give "90.000000".
    std::ostringstream lengthRule;
    lengthRule << "a number from " << shortest << " to " << LevelData::kMaxChunkLength;
    if (fogFarther)
        lengthRule << " (the chunk ahead of the rider must reach past the fog, full at " << shortest << " in "
                   << tuning.fileName() << ")";
    if (!check.Number("length", shortest, LevelData::kMaxChunkLength, false, kind.length, lengthRule.str()) ||
        !check.Integer("hills", 0, 8, kind.hills) ||
        !check.Number("hillHeight", 0.0f, 10.0f, false, kind.hillHeight, "a number from 0 to 10"))
        return false;
    // The steepest point of the humps: height/2 * (1 - cos(2 pi n z / length)) rises at most pi n height / length.
    float slope = std::numbers::pi_v<float> * kind.hills * kind.hillHeight / kind.length;
    // Two hills of 5 units in a length of 100 give pi * 2 * 5 / 100 = 0.31 and pass; three give
    // 0.47, above 0.4, and fail. No hills gives 0 whatever the height.
    if (slope > LevelData::kMaxHillSlope)
        return check.Fail("\"hillHeight\" is too steep for " + std::to_string(kind.hills) +
                          (kind.hills == 1 ? " hill" : " hills") + " in " + std::to_string(int(kind.length)) +
                          " units: lower it or lengthen the chunk");
    return true;
}

// The level's enemy values. Its speeds are held against the rider's: holding the screen must close the gap at
// every distance, and letting go must let the enemy get away.
bool ParseEnemy(const json& value, const std::string& prefix, const GameTuning& tuning, const LevelSettings& level,
                EnemySettings& enemy, std::string* error) {
    FieldChecker check(value, prefix + "enemy: ", error);
    if (!value.is_object())
        return check.Fail("must be an object of the enemy's speeds, volley times and turning");
    if (!check.OnlyFields({"minSpeed", "defaultSpeed", "maxSpeed", "boostTime", "timeBetweenThrowingBombs",
                           "timeBetweenBombsSpawn", "horizontalSpeed", "rotationSpeed"}))
        return false;
    // Formats the bounds quoted in the messages without trailing zeros: 12.5 stays "12.5".
    auto number = [](float n) {
        std::ostringstream text;
        text << n;
        return text.str();
    };
    const std::string riderMin = "the rider's minSpeed (" + number(level.minSpeed) + ")";
    const std::string riderMax = "the rider's maxSpeed (" + number(level.maxSpeed) + ")";
    // The checks run in this order because later bounds use values read earlier: defaultSpeed
    // needs minSpeed, and maxSpeed needs defaultSpeed. With a rider at 10 to 30 and an enemy
    // minSpeed of 8, the floor for defaultSpeed is max(8, 10) = 10. `level` must therefore have
    // its own speeds filled in before this call.
    if (!check.Number("minSpeed", 0.0f, level.maxSpeed, true, enemy.minSpeed,
                      "a number above 0 and below " + riderMax) ||
        !check.Number("defaultSpeed", std::max(enemy.minSpeed, level.minSpeed), level.maxSpeed, true,
                      enemy.defaultSpeed,
                      "a number above minSpeed and " + riderMin + " (letting go lets the enemy get away), and below " +
                          riderMax + " (holding catches it up)") ||
        !check.Number("maxSpeed", enemy.defaultSpeed, level.maxSpeed, false, enemy.maxSpeed,
                      "a number from defaultSpeed and below " + riderMax + " (holding catches it up close too)") ||
        !check.Number("boostTime", 0.0f, 5.0f, true, enemy.boostTime, "a number of seconds above 0, at most 5") ||
        !check.Number("timeBetweenThrowingBombs", tuning.enemies.bombWarningSeconds, 60.0f, false,
                      enemy.timeBetweenThrowingBombs,
                      "a number of seconds from " + number(tuning.enemies.bombWarningSeconds) +
                          " (the marker's warning) to 60") ||
        !check.Number("timeBetweenBombsSpawn", 0.0f, 10.0f, true, enemy.timeBetweenBombsSpawn,
                      "a number of seconds above 0, at most 10") ||
        !check.Number("horizontalSpeed", 0.0f, 1.0f, true, enemy.horizontalSpeed,
                      "a share of the gap to its lane closed each frame, above 0 and at most 1") ||
        !check.Number("rotationSpeed", 0.0f, 100.0f, false, enemy.rotationSpeed, "a number from 0 to 100"))
        return false;
    // Equal to the rider's top speed, the enemy is never caught.
    for (auto [name, speed] : {std::pair{"minSpeed", enemy.minSpeed}, std::pair{"defaultSpeed", enemy.defaultSpeed},
                               std::pair{"maxSpeed", enemy.maxSpeed}}) {
        // Compares the stored floats strictly: against a rider maxSpeed of 30, an enemy speed of
        // 30 is refused here. The names are tried from slowest to fastest, and the first one that
        // reaches the limit is the one reported.
        if (speed >= level.maxSpeed)
            return check.Fail(FieldChecker::Quoted(name) + " must be below " + riderMax + " (holding catches it up)");
    }
    return true;
}

// Reads one entry of "levels" into `level`, which must come in fresh because chunk kind names are
// appended to it. `position` is 1-based and `kinds` must already hold every kind of the file.
// After a failure `level` may be partly filled, and Parse drops it.
bool ParseLevel(const json& value, int position, const std::string& file, const GameTuning& tuning,
                const std::vector<ChunkKind>& kinds, LevelSettings& level, std::string* error) {
    FieldChecker check(value, file + ": level " + std::to_string(position) + ": ", error);
    if (!value.is_object())
        return check.Fail("must be an object");
    if (!check.OnlyFields({"level", "enemies", "bombs", "chunkKinds", "minCarsOnSpline", "maxCarsOnSpline", "maxSpeed",
                           "minSpeed", "carSpeed", "enemy", "theme"}))
        return false;
    // Both bounds are the position, so the third entry must say 3. An entry moved or inserted
    // without renumbering is caught here.
    if (!check.Integer("level", position, position, level.level,
                       std::to_string(position) + " (levels are listed in order from 1)"))
        return false;
    if (!check.Integer("enemies", 1, 50, level.enemies) || !check.Boolean("bombs", level.bombs))
        return false;

    const json* chunkKinds = check.Field("chunkKinds");
    if (!chunkKinds)
        return false;
    if (!chunkKinds->is_array() || chunkKinds->empty())
        return check.Fail("\"chunkKinds\" must be a list of at least one chunk kind name");
    for (const json& entry : *chunkKinds) {
        if (!entry.is_string())
            return check.Fail("\"chunkKinds\" must hold chunk kind names (text)");
        const std::string name = entry.get<std::string>();
        // Checking the names now means that a later lookup through chunkKind() finds every name a
        // loaded level lists.
        if (std::none_of(kinds.begin(), kinds.end(), [&](const ChunkKind& k) { return k.name == name; }))
            return check.Fail("\"chunkKinds\" names " + Quote(name) + ", which is not in the file's \"chunkKinds\"");
        // The list built so far serves as the record of names seen, so the second "flat" in
        // ["flat", "flat"] is refused.
        if (std::find(level.chunkKinds.begin(), level.chunkKinds.end(), name) != level.chunkKinds.end())
            return check.Fail("\"chunkKinds\" names " + Quote(name) + " twice");
        level.chunkKinds.push_back(name);
    }

    // The lower bound of maxCarsOnSpline is the minimum just read, so the two counts cannot come
    // out in reverse order.
    if (!check.Integer("minCarsOnSpline", 0, LevelData::kMaxCarsOnSpline, level.minCarsOnSpline) ||
        !check.Integer("maxCarsOnSpline", level.minCarsOnSpline, LevelData::kMaxCarsOnSpline, level.maxCarsOnSpline,
                       "a whole number from minCarsOnSpline (" + std::to_string(level.minCarsOnSpline) + ") to " +
                           std::to_string(LevelData::kMaxCarsOnSpline)))
        return false;

    const float top = LevelData::kMaxRiderSpeed;
    if (!check.Number("minSpeed", 0.0f, top, true, level.minSpeed, "a number above 0"))
        return false;
    // The upper bound is deliberately far away, so that this check's message is about minSpeed. A
    // maxSpeed of 60 then gets its own message below, naming the limit of 45.
    if (!check.Number("maxSpeed", level.minSpeed, 1e30f, true, level.maxSpeed, "a number above minSpeed"))
        return false;
    if (level.maxSpeed > top)
        return check.Fail("\"maxSpeed\" must be at most " + std::to_string(int(top)));
    if (!check.Number("carSpeed", 0.0f, level.maxSpeed, true, level.carSpeed,
                      "a number above 0 and at most maxSpeed (the rider must be able to overtake)"))
        return false;

    // Comes after the rider's speeds, since ParseEnemy measures the enemy's against them.
    const json* enemy = check.Field("enemy");
    if (!enemy ||
        !ParseEnemy(*enemy, file + ": level " + std::to_string(position) + ": ", tuning, level, level.enemy, error))
        return false;

    const json* theme = check.Field("theme");
    if (!theme)
        return false;
    if (!theme->is_object())
        return check.Fail("\"theme\" must be an object of colours");
    // `check` looks at the level object, so the names inside the theme are compared by hand here.
    // A stray name is reported with its parent, as "theme.roof".
    for (const auto& item : theme->items()) {
        const std::string& name = item.key();
        static constexpr const char* kNames[] = {"road", "edge", "marking", "ground", "sky", "fog"};
        if (std::none_of(std::begin(kNames), std::end(kNames), [&](const char* k) { return name == k; }))
            return check.Fail("unknown field " + Quote("theme." + name));
    }
    LevelColors& c = level.theme;
    // Stops at the first colour that fails, so the message in `error` is about that one.
    return check.Colour(*theme, "road", c.road) && check.Colour(*theme, "edge", c.edge) &&
           check.Colour(*theme, "marking", c.marking) && check.Colour(*theme, "ground", c.ground) &&
           check.Colour(*theme, "sky", c.sky) && check.Colour(*theme, "fog", c.fog);
}

// Each level asks at least as much as the one before on every count, and more on one.
bool CheckHarder(const LevelSettings& before, const LevelSettings& level, const std::string& file, std::string* error) {
    // Compares a level with its direct predecessor; going through the list pair by pair makes the
    // rule hold across the whole of it. The chunk kinds, the enemy's own values and the theme take
    // no part.
    const std::string prefix = file + ": level " + std::to_string(level.level) + ": ";
    auto fail = [&](const std::string& message) {
        // A caller may pass null when it wants no message.
        if (error)
            *error = prefix + message;
        return false;
    };
    struct Count {
        const char* name;
        double before;
        double now;
    };
    // Everything becomes a double so that one loop can compare it; ints and floats convert without
    // loss, so equal values stay equal. Bombs count as 0 or 1, which means that once a level has
    // them, the later ones must too.
    const Count counts[] = {
        {"enemies", double(before.enemies), double(level.enemies)},
        {"bombs", before.bombs ? 1.0 : 0.0, level.bombs ? 1.0 : 0.0},
        {"minCarsOnSpline", double(before.minCarsOnSpline), double(level.minCarsOnSpline)},
        {"maxCarsOnSpline", double(before.maxCarsOnSpline), double(level.maxCarsOnSpline)},
        {"maxSpeed", before.maxSpeed, level.maxSpeed},
        {"minSpeed", before.minSpeed, level.minSpeed},
        {"carSpeed", before.carSpeed, level.carSpeed},
    };
    bool harder = false;
    for (const Count& count : counts) {
        if (count.now < count.before) {
            // Bombs can drop just from 1 to 0, so the earlier value is printed as "true" rather
            // than "1".
            std::ostringstream was;
            was << count.before;
            return fail("\"" + std::string(count.name) + "\" must not be below level " + std::to_string(before.level) +
                        "'s (" + (std::string(count.name) == "bombs" ? std::string("true") : was.str()) +
                        "): every level is harder than the one before");
        }
        // One raised count is enough: the same 3 enemies with maxSpeed going from 30 to 32 passes,
        // while an exact repeat of every count is refused below.
        harder = harder || count.now > count.before;
    }
    if (!harder)
        return fail("must be harder than level " + std::to_string(before.level) +
                    ": raise at least one of \"enemies\", \"bombs\", the car counts or the speeds");
    return true;
}

// Names a key given twice as the other messages do: "level 4: \"maxSpeed\"", "chunk kind \"flat\"".
std::string PlaceInLevelFile(const std::vector<std::string>& path) {
    std::string place;
    std::vector<std::string> field = path;
    // The conditions make std::stoul safe to call: the empty string needs its own test because
    // all_of accepts it, and at most nine digits keep the number, and the 1 added to it, within
    // range.
    const bool inList = path.size() >= 2 && !path[1].empty() && path[1].size() < 10 &&
                        std::all_of(path[1].begin(), path[1].end(), [](char c) { return c >= '0' && c <= '9'; });
    if (path.size() >= 2 && path[0] == "levels" && inList) {
        // List positions in the path count from 0, so {"levels", "3", "maxSpeed"} becomes level 4
        // with "maxSpeed" left in `field`.
        place = "level " + std::to_string(std::stoul(path[1]) + 1);
        field.erase(field.begin(), field.begin() + 2);
    } else if (path.size() >= 2 && path[0] == "chunkKinds") {
        place = "chunk kind " + Quote(path[1]);
        field.erase(field.begin(), field.begin() + 2);
    }
    // Nothing is left when the repeated key is the chunk kind's own name, and the place alone then
    // says it all.
    if (field.empty())
        return place;
    // A key repeated at the top of the file has no place, so its plain name stands alone.
    return place.empty() ? DataFile::PlainName(field) : place + ": " + DataFile::PlainName(field);
}

} // namespace

// Builds the data in a local object and returns it after the last check, so a caller gets a
// complete LevelData or nullopt.
std::optional<LevelData> LevelData::Parse(std::string_view text, const std::string& fileName, const GameTuning& tuning,
                                          std::string* error) {
    // PlaceInLevelFile is handed over so that a repeated key is described in the level file's own
    // terms.
    std::optional<json> parsed = DataFile::Parse(text, fileName, PlaceInLevelFile, error);
    if (!parsed)
        return std::nullopt;
    const json& root = *parsed;

    FieldChecker check(root, fileName + ": ", error);
    if (!root.is_object()) {
        check.Fail("must hold an object with \"format\", \"chunkKinds\" and \"levels\"");
        return std::nullopt;
    }
    // Read just to be checked: with both bounds at kFormat, a file of another format is refused
    // before its contents are looked at.
    int format = 0;
    if (!check.OnlyFields({"format", "chunkKinds", "levels"}) ||
        !check.Integer("format", kFormat, kFormat, format, std::to_string(kFormat)))
        return std::nullopt;

    LevelData data;
    data._fileName = fileName;
    // The data holds its own copy, so the caller's tuning need not outlive it.
    data._tuning = tuning;

    const json* kinds = check.Field("chunkKinds");
    if (!kinds)
        return std::nullopt;
    if (!kinds->is_object() || kinds->empty()) {
        check.Fail("\"chunkKinds\" must be an object of at least one named chunk kind");
        return std::nullopt;
    }
    // nlohmann::json keeps object keys sorted, so the kinds are stored in order of name, not in
    // the order of the file.
    for (const auto& [name, value] : kinds->items()) {
        ChunkKind kind;
        if (!ParseChunkKind(name, value, fileName, tuning, kind, error))
            return std::nullopt;
        data._chunkKinds.push_back(kind);
    }

    const json* levels = check.Field("levels");
    if (!levels)
        return std::nullopt;
    // The list must match the number of levels the scene loader cycles through. The message gives
    // the found count just for a real list, as the size of any other value would mean little.
    if (!levels->is_array() || levels->size() != size_t(SceneLoader::kLevelsInCycle)) {
        check.Fail("\"levels\" must be a list of exactly " + std::to_string(SceneLoader::kLevelsInCycle) + " levels" +
                   (levels->is_array() ? " (it has " + std::to_string(levels->size()) + ")" : ""));
        return std::nullopt;
    }
    for (size_t i = 0; i < levels->size(); ++i) {
        LevelSettings level;
        if (!ParseLevel((*levels)[i], int(i) + 1, fileName, tuning, data._chunkKinds, level, error))
            return std::nullopt;
        // The first level has nothing to be compared with. The check must come before the push
        // below, which moves `level` away.
        if (!data._levels.empty() && !CheckHarder(data._levels.back(), level, fileName, error))
            return std::nullopt;
        data._levels.push_back(std::move(level));
    }
    return data;
}

std::optional<LevelData> LevelData::Load(const std::filesystem::path& file, const GameTuning& tuning,
                                         std::string* error) {
    std::optional<std::string> text = DataFile::Read(file, kMaxFileBytes, error);
    if (!text)
        return std::nullopt;
    // The path becomes the name used in messages, and `text` stays alive for the whole call, as
    // the string_view given to Parse requires.
    return Parse(*text, file.string(), tuning, error);
}

std::vector<std::filesystem::path> LevelData::GameFileCandidates() {
    return DataFile::GameFileCandidates(kFileName);
}

std::optional<std::filesystem::path> LevelData::Locate(const std::vector<std::filesystem::path>& candidates,
                                                       std::string* error) {
    return DataFile::Locate(kFileName, candidates, error);
}

std::optional<std::filesystem::path> LevelData::Locate(std::string* error) {
    return Locate(GameFileCandidates(), error);
}

// The tuning comes first because the fog's end sets the shortest chunk and the bomb warning sets
// the shortest wait between volleys. If it fails, the level file is not even looked for.
std::optional<LevelData> LevelData::LoadGameFile(std::string* error) {
    std::optional<GameTuning> tuning = GameTuning::LoadGameFile(error);
    if (!tuning)
        return std::nullopt;
    std::optional<std::filesystem::path> file = Locate(error);
    if (!file)
        return std::nullopt;
    return Load(*file, *tuning, error);
}

const LevelSettings& LevelData::level(int number) const {
    // The range is the caller's duty: assert disappears in builds with NDEBUG. Level 1 is at index
    // 0.
    assert(number >= 1 && number <= int(_levels.size()) && "no such level in the level data");
    return _levels[size_t(number - 1)];
}

// Compares names exactly, one by one. The pointer leads into this object's own list, so it must
// not be kept longer than the LevelData it came from.
const ChunkKind* LevelData::chunkKind(std::string_view name) const {
    for (const ChunkKind& kind : _chunkKinds) {
        if (kind.name == name)
            return &kind;
    }
    return nullptr;
}

} // namespace lr

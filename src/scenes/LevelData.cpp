#include "scenes/LevelData.h"

#include "level/SceneLoader.h"
#include "platform/core/InputFile.h"
#include "platform/core/Quote.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <system_error>

namespace lr {

namespace {

using nlohmann::json;

// Checks one JSON object and writes the first problem found, prefixed with where it is
// ("assets/levels.json: level 4: ").
class Checker {
public:
    Checker(const json& object, std::string prefix, std::string* error)
        : _object(object), _prefix(std::move(prefix)), _error(error) {}

    bool Fail(const std::string& message) const {
        if (_error)
            *_error = _prefix + message;
        return false;
    }

    // Every field is one of `known`.
    bool OnlyFields(std::initializer_list<const char*> known) const {
        for (const auto& item : _object.items()) {
            const std::string& name = item.key();
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return name == k; }))
                return Fail("unknown field " + Quote(name));
        }
        return true;
    }

    const json* Field(const char* name) const {
        auto it = _object.find(name);
        if (it == _object.end()) {
            Fail(Quoted(name) + " is missing");
            return nullptr;
        }
        return &*it;
    }

    bool Integer(const char* name, int min, int max, int& out, const std::string& rule = {}) const {
        const json* value = Field(name);
        if (!value)
            return false;
        std::string what =
            rule.empty() ? "a whole number from " + std::to_string(min) + " to " + std::to_string(max) : rule;
        if (!value->is_number_integer())
            return Fail(Quoted(name) + " must be " + what);
        int64_t number = value->is_number_unsigned() && value->get<uint64_t>() > uint64_t(INT64_MAX)
                             ? INT64_MAX
                             : value->get<int64_t>();
        if (number < min || number > max)
            return Fail(Quoted(name) + " must be " + what);
        out = static_cast<int>(number);
        return true;
    }

    // A number within [min, max]; `above` makes the lower bound exclusive.
    bool Number(const char* name, float min, float max, bool above, float& out, const std::string& rule) const {
        const json* value = Field(name);
        if (!value)
            return false;
        if (!value->is_number())
            return Fail(Quoted(name) + " must be " + rule);
        // Checked as the float the game keeps: 1e-50 would pass as a double "above 0" and ride as 0.
        const double wide = value->get<double>();
        const auto number = static_cast<float>(wide);
        if (!std::isfinite(wide) || !std::isfinite(number))
            return Fail(Quoted(name) + " must be " + rule + " (" + value->dump() + " is too large)");
        if (number != 0.0f && !std::isnormal(number))
            return Fail(Quoted(name) + " must be " + rule + " (" + value->dump() + " is too close to 0; use 0 or " +
                        "a number of at least 1e-37)");
        if (wide != 0.0 && number == 0.0f)
            return Fail(Quoted(name) + " must be " + rule + " (" + value->dump() + " is too close to 0)");
        if ((above ? number <= min : number < min) || number > max)
            return Fail(Quoted(name) + " must be " + rule);
        out = number;
        return true;
    }

    bool Boolean(const char* name, bool& out) const {
        const json* value = Field(name);
        if (!value)
            return false;
        if (!value->is_boolean())
            return Fail(Quoted(name) + " must be true or false");
        out = value->get<bool>();
        return true;
    }

    bool Colour(const json& theme, const char* name, glm::vec4& out) const {
        auto it = theme.find(name);
        std::string field = std::string("theme.") + name;
        if (it == theme.end())
            return Fail(Quoted(field) + " is missing");
        if (!it->is_string() || !ParseColour(it->get<std::string>(), out))
            return Fail(Quoted(field) + " must be a colour written \"#rrggbb\" or \"#rrggbbaa\"");
        return true;
    }

    static std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

    static bool ParseColour(const std::string& text, glm::vec4& out) {
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
            return false;
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
            int value = 0;
            for (size_t k = i; k < i + 2; ++k) {
                char ch = text[k];
                int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                            : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                            : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                     : -1;
                if (digit < 0)
                    return false;
                value = value * 16 + digit;
            }
            channels[c] = static_cast<float>(value) / 255.0f;
        }
        out = glm::vec4(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }

private:
    const json& _object;
    std::string _prefix;
    std::string* _error;
};

bool ParseChunkKind(const std::string& name, const json& value, const std::string& file, ChunkKind& kind,
                    std::string* error) {
    Checker check(value, file + ": chunk kind " + Quote(name) + ": ", error);
    if (!value.is_object())
        return check.Fail("must be an object with \"length\", \"hills\" and \"hillHeight\"");
    if (!check.OnlyFields({"length", "hills", "hillHeight"}))
        return false;
    kind.name = name;
    auto lengthRule = "a number from " + std::to_string(int(LevelData::kMinChunkLength)) + " to " +
                      std::to_string(int(LevelData::kMaxChunkLength)) +
                      " (the chunk ahead of the rider must reach past the fog)";
    if (!check.Number("length", LevelData::kMinChunkLength, LevelData::kMaxChunkLength, false, kind.length,
                      lengthRule) ||
        !check.Integer("hills", 0, 8, kind.hills) ||
        !check.Number("hillHeight", 0.0f, 10.0f, false, kind.hillHeight, "a number from 0 to 10"))
        return false;
    // The steepest point of the humps: height/2 * (1 - cos(2 pi n z / length)) rises at most pi n height / length.
    float slope = std::numbers::pi_v<float> * kind.hills * kind.hillHeight / kind.length;
    if (slope > LevelData::kMaxHillSlope)
        return check.Fail("\"hillHeight\" is too steep for " + std::to_string(kind.hills) +
                          (kind.hills == 1 ? " hill" : " hills") + " in " + std::to_string(int(kind.length)) +
                          " units: lower it or lengthen the chunk");
    return true;
}

// The level's enemy values. Its speeds are held against the rider's: holding the screen must close the gap at
// every distance, and letting go must let the enemy get away.
bool ParseEnemy(const json& value, const std::string& prefix, const LevelSettings& level, EnemySettings& enemy,
                std::string* error) {
    Checker check(value, prefix + "enemy: ", error);
    if (!value.is_object())
        return check.Fail("must be an object of the enemy's speeds, volley times and turning");
    if (!check.OnlyFields({"minSpeed", "defaultSpeed", "maxSpeed", "boostTime", "timeBetweenThrowingBombs",
                           "timeBetweenBombsSpawn", "horizontalSpeed", "rotationSpeed"}))
        return false;
    auto number = [](float n) {
        std::ostringstream text;
        text << n;
        return text.str();
    };
    const std::string riderMin = "the rider's minSpeed (" + number(level.minSpeed) + ")";
    const std::string riderMax = "the rider's maxSpeed (" + number(level.maxSpeed) + ")";
    if (!check.Number("minSpeed", 0.0f, level.maxSpeed, true, enemy.minSpeed,
                      "a number above 0 and below " + riderMax) ||
        !check.Number("defaultSpeed", std::max(enemy.minSpeed, level.minSpeed), level.maxSpeed, true,
                      enemy.defaultSpeed,
                      "a number above minSpeed and " + riderMin + " (letting go lets the enemy get away), and below " +
                          riderMax + " (holding catches it up)") ||
        !check.Number("maxSpeed", enemy.defaultSpeed, level.maxSpeed, false, enemy.maxSpeed,
                      "a number from defaultSpeed and below " + riderMax + " (holding catches it up close too)") ||
        !check.Number("boostTime", 0.0f, 5.0f, true, enemy.boostTime, "a number of seconds above 0, at most 5") ||
        !check.Number(
            "timeBetweenThrowingBombs", LevelData::kMinVolleyWait, 60.0f, false, enemy.timeBetweenThrowingBombs,
            "a number of seconds from " + number(LevelData::kMinVolleyWait) + " (the marker's warning) to 60") ||
        !check.Number("timeBetweenBombsSpawn", 0.0f, 10.0f, true, enemy.timeBetweenBombsSpawn,
                      "a number of seconds above 0, at most 10") ||
        !check.Number("horizontalSpeed", 0.0f, 1.0f, true, enemy.horizontalSpeed,
                      "a share of the gap to its lane closed each frame, above 0 and at most 1") ||
        !check.Number("rotationSpeed", 0.0f, 100.0f, false, enemy.rotationSpeed, "a number from 0 to 100"))
        return false;
    // Equal to the rider's top speed, the enemy is never caught.
    for (auto [name, speed] : {std::pair{"minSpeed", enemy.minSpeed}, std::pair{"defaultSpeed", enemy.defaultSpeed},
                               std::pair{"maxSpeed", enemy.maxSpeed}}) {
        if (speed >= level.maxSpeed)
            return check.Fail(Checker::Quoted(name) + " must be below " + riderMax + " (holding catches it up)");
    }
    return true;
}

bool ParseLevel(const json& value, int position, const std::string& file, const std::vector<ChunkKind>& kinds,
                LevelSettings& level, std::string* error) {
    Checker check(value, file + ": level " + std::to_string(position) + ": ", error);
    if (!value.is_object())
        return check.Fail("must be an object");
    if (!check.OnlyFields({"level", "enemies", "bombs", "chunkKinds", "minCarsOnSpline", "maxCarsOnSpline", "maxSpeed",
                           "minSpeed", "carSpeed", "enemy", "theme"}))
        return false;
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
        if (std::none_of(kinds.begin(), kinds.end(), [&](const ChunkKind& k) { return k.name == name; }))
            return check.Fail("\"chunkKinds\" names " + Quote(name) + ", which is not in the file's \"chunkKinds\"");
        if (std::find(level.chunkKinds.begin(), level.chunkKinds.end(), name) != level.chunkKinds.end())
            return check.Fail("\"chunkKinds\" names " + Quote(name) + " twice");
        level.chunkKinds.push_back(name);
    }

    if (!check.Integer("minCarsOnSpline", 0, LevelData::kMaxCarsOnSpline, level.minCarsOnSpline) ||
        !check.Integer("maxCarsOnSpline", level.minCarsOnSpline, LevelData::kMaxCarsOnSpline, level.maxCarsOnSpline,
                       "a whole number from minCarsOnSpline (" + std::to_string(level.minCarsOnSpline) + ") to " +
                           std::to_string(LevelData::kMaxCarsOnSpline)))
        return false;

    const float top = LevelData::kMaxRiderSpeed;
    if (!check.Number("minSpeed", 0.0f, top, true, level.minSpeed, "a number above 0"))
        return false;
    if (!check.Number("maxSpeed", level.minSpeed, 1e30f, true, level.maxSpeed, "a number above minSpeed"))
        return false;
    if (level.maxSpeed > top)
        return check.Fail("\"maxSpeed\" must be at most " + std::to_string(int(top)));
    if (!check.Number("carSpeed", 0.0f, level.maxSpeed, true, level.carSpeed,
                      "a number above 0 and at most maxSpeed (the rider must be able to overtake)"))
        return false;

    const json* enemy = check.Field("enemy");
    if (!enemy || !ParseEnemy(*enemy, file + ": level " + std::to_string(position) + ": ", level, level.enemy, error))
        return false;

    const json* theme = check.Field("theme");
    if (!theme)
        return false;
    if (!theme->is_object())
        return check.Fail("\"theme\" must be an object of colours");
    for (const auto& item : theme->items()) {
        const std::string& name = item.key();
        static constexpr const char* kNames[] = {"road", "edge", "marking", "ground", "sky", "fog"};
        if (std::none_of(std::begin(kNames), std::end(kNames), [&](const char* k) { return name == k; }))
            return check.Fail("unknown field " + Quote("theme." + name));
    }
    LevelColors& c = level.theme;
    return check.Colour(*theme, "road", c.road) && check.Colour(*theme, "edge", c.edge) &&
           check.Colour(*theme, "marking", c.marking) && check.Colour(*theme, "ground", c.ground) &&
           check.Colour(*theme, "sky", c.sky) && check.Colour(*theme, "fog", c.fog);
}

// Each level asks at least as much as the one before on every count, and more on one.
bool CheckHarder(const LevelSettings& before, const LevelSettings& level, const std::string& file, std::string* error) {
    const std::string prefix = file + ": level " + std::to_string(level.level) + ": ";
    auto fail = [&](const std::string& message) {
        if (error)
            *error = prefix + message;
        return false;
    };
    struct Count {
        const char* name;
        double before;
        double now;
    };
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
            std::ostringstream was;
            was << count.before;
            return fail("\"" + std::string(count.name) + "\" must not be below level " + std::to_string(before.level) +
                        "'s (" + (std::string(count.name) == "bombs" ? std::string("true") : was.str()) +
                        "): every level is harder than the one before");
        }
        harder = harder || count.now > count.before;
    }
    if (!harder)
        return fail("must be harder than level " + std::to_string(before.level) +
                    ": raise at least one of \"enemies\", \"bombs\", the car counts or the speeds");
    return true;
}

// Finds the first key given twice in one object while the parser reads the text, and says where it is as the
// other messages do ("level 4: \"maxSpeed\"").
class RepeatedKeyFinder {
public:
    bool OnEvent(json::parse_event_t event, const json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
            _open.push_back({false, 0, {}, {}});
            break;
        case json::parse_event_t::array_start:
            _open.push_back({true, 0, {}, {}});
            break;
        case json::parse_event_t::key: {
            Container& object = _open.back();
            object.key = parsed.get<std::string>();
            if (!object.keys.insert(object.key).second && _where.empty())
                _where = Where();
            break;
        }
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            _open.pop_back();
            NextElement();
            break;
        case json::parse_event_t::value:
            NextElement();
            break;
        }
        return true;
    }

    // Empty when no key was repeated.
    const std::string& where() const { return _where; }

private:
    struct Container {
        bool isArray;
        size_t index;    // of the element being read, in an array
        std::string key; // being read, in an object
        std::set<std::string> keys;
    };

    void NextElement() {
        if (!_open.empty() && _open.back().isArray)
            ++_open.back().index;
    }

    std::string Where() const {
        std::vector<std::string> path;
        for (const Container& open : _open)
            path.push_back(open.isArray ? std::to_string(open.index) : open.key);
        std::string prefix;
        size_t field = 0;
        if (path.size() >= 2 && path[0] == "levels" && _open[1].isArray) {
            prefix = "level " + std::to_string(_open[1].index + 1) + ": ";
            field = 2;
        } else if (path.size() >= 2 && path[0] == "chunkKinds") {
            prefix = "chunk kind " + Quote(path[1]) + ": ";
            field = 2;
        }
        std::string name;
        for (size_t i = field; i < path.size(); ++i)
            name += (i == field ? "" : ".") + path[i];
        if (name.empty())
            return prefix.substr(0, prefix.size() - 2) + " is given twice";
        return prefix + Quote(name) + " is given twice";
    }

    std::vector<Container> _open;
    std::string _where;
};

// "line 3, column 7" of a byte offset.
std::string LineAndColumn(std::string_view text, size_t offset) {
    const size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + long(offset), '\n'));
    const size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string WithoutExceptionTag(const std::string& what) {
    // nlohmann's messages start with "[json.exception.parse_error.101] ".
    if (!what.empty() && what[0] == '[') {
        size_t end = what.find("] ");
        if (end != std::string::npos)
            return what.substr(end + 2);
    }
    return what;
}

} // namespace

std::optional<LevelData> LevelData::Parse(std::string_view text, const std::string& fileName, std::string* error) {
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        if (error)
            *error = fileName + ": holds a NUL byte at " + LineAndColumn(text, nul) + " (a level file is text)";
        return std::nullopt;
    }
    json root;
    RepeatedKeyFinder repeated;
    try {
        root = json::parse(text.begin(), text.end(), [&repeated](int, json::parse_event_t event, json& parsed) {
            return repeated.OnEvent(event, parsed);
        });
    } catch (const json::exception& e) {
        if (error)
            *error = fileName + ": not valid JSON: " + Escape(WithoutExceptionTag(e.what()), 200);
        return std::nullopt;
    }
    if (!repeated.where().empty()) {
        if (error)
            *error = fileName + ": " + repeated.where() + " (each field once)";
        return std::nullopt;
    }

    Checker check(root, fileName + ": ", error);
    if (!root.is_object()) {
        check.Fail("must hold an object with \"format\", \"chunkKinds\" and \"levels\"");
        return std::nullopt;
    }
    int format = 0;
    if (!check.OnlyFields({"format", "chunkKinds", "levels"}) ||
        !check.Integer("format", kFormat, kFormat, format, std::to_string(kFormat)))
        return std::nullopt;

    LevelData data;
    data._fileName = fileName;

    const json* kinds = check.Field("chunkKinds");
    if (!kinds)
        return std::nullopt;
    if (!kinds->is_object() || kinds->empty()) {
        check.Fail("\"chunkKinds\" must be an object of at least one named chunk kind");
        return std::nullopt;
    }
    for (const auto& [name, value] : kinds->items()) {
        ChunkKind kind;
        if (!ParseChunkKind(name, value, fileName, kind, error))
            return std::nullopt;
        data._chunkKinds.push_back(kind);
    }

    const json* levels = check.Field("levels");
    if (!levels)
        return std::nullopt;
    if (!levels->is_array() || levels->size() != size_t(SceneLoader::kLevelsInCycle)) {
        check.Fail("\"levels\" must be a list of exactly " + std::to_string(SceneLoader::kLevelsInCycle) + " levels" +
                   (levels->is_array() ? " (it has " + std::to_string(levels->size()) + ")" : ""));
        return std::nullopt;
    }
    for (size_t i = 0; i < levels->size(); ++i) {
        LevelSettings level;
        if (!ParseLevel((*levels)[i], int(i) + 1, fileName, data._chunkKinds, level, error))
            return std::nullopt;
        if (!data._levels.empty() && !CheckHarder(data._levels.back(), level, fileName, error))
            return std::nullopt;
        data._levels.push_back(std::move(level));
    }
    return data;
}

std::optional<LevelData> LevelData::Load(const std::filesystem::path& file, std::string* error) {
    InputFile::Result read = InputFile::Read(file, kMaxFileBytes);
    if (read.status != InputFile::Status::Read) {
        if (error)
            *error = file.string() + ": cannot be read: " + read.problem;
        return std::nullopt;
    }
    return Parse(read.text, file.string(), error);
}

std::vector<std::filesystem::path> LevelData::GameFileCandidates() {
    std::vector<std::filesystem::path> candidates;
    std::error_code code;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", code);
    if (!code)
        candidates.push_back(program.parent_path() / "assets" / "levels.json");
#ifdef LR_SOURCE_DIR
    candidates.push_back(std::filesystem::path(LR_SOURCE_DIR) / "assets" / "levels.json");
#else
    // This file is src/scenes/LevelData.cpp of the source tree; the compiler is given its full path.
    std::filesystem::path here(__FILE__);
    if (here.is_absolute())
        candidates.push_back(here.parent_path().parent_path().parent_path() / "assets" / "levels.json");
#endif
    return candidates;
}

std::optional<std::filesystem::path> LevelData::Locate(const std::vector<std::filesystem::path>& candidates,
                                                       std::string* error) {
    auto fail = [&](const std::string& message) -> std::optional<std::filesystem::path> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    std::string looked;
    for (const std::filesystem::path& candidate : candidates) {
        struct stat entry {};
        if (::lstat(candidate.c_str(), &entry) != 0) {
            looked += (looked.empty() ? "" : ", ") + candidate.string();
            continue;
        }
        // The first one there is the one meant; a broken one is reported rather than passed over.
        struct stat info {};
        const bool leads = ::stat(candidate.c_str(), &info) == 0;
        std::string found = candidate.string();
        if (S_ISLNK(entry.st_mode)) {
            std::error_code code;
            found += " (a link to " + std::filesystem::read_symlink(candidate, code).string() + ")";
        }
        if (!leads)
            return fail("levels.json: found " + found + ", which leads nowhere");
        if (!S_ISREG(info.st_mode))
            return fail("levels.json: found " + found + ", which is not a regular file");
        return candidate;
    }
    return fail("levels.json: not found (looked in " + (looked.empty() ? std::string("no place") : looked) + ")");
}

std::optional<std::filesystem::path> LevelData::Locate(std::string* error) {
    return Locate(GameFileCandidates(), error);
}

std::optional<LevelData> LevelData::LoadGameFile(std::string* error) {
    std::optional<std::filesystem::path> file = Locate(error);
    if (!file)
        return std::nullopt;
    return Load(*file, error);
}

const LevelSettings& LevelData::level(int number) const {
    assert(number >= 1 && number <= int(_levels.size()) && "no such level in the level data");
    return _levels[size_t(number - 1)];
}

const ChunkKind* LevelData::chunkKind(std::string_view name) const {
    for (const ChunkKind& kind : _chunkKinds) {
        if (kind.name == name)
            return &kind;
    }
    return nullptr;
}

} // namespace lr

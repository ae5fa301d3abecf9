#pragma once

#include "scenes/GameTuning.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lr {

// A road piece the level scenes can lay: a straight run along +z of `length` world units with `hills` smooth
// humps of `hillHeight` units. Every kind starts and ends level at height 0, so any two kinds join.
struct ChunkKind {
    std::string name;
    float length = 0;
    int hills = 0;
    float hillHeight = 0;
};

// The colours of a level, RGBA 0..1.
struct LevelColors {
    glm::vec4 road{1.0f};    // the road surface
    glm::vec4 edge{1.0f};    // the kerbs, striped with white
    glm::vec4 marking{1.0f}; // lane dashes and edge lines
    glm::vec4 ground{1.0f};  // the verges beside the road
    glm::vec4 sky{1.0f};
    glm::vec4 fog{1.0f};
};

// How a level's enemies ride and throw. Speeds are follow speeds in units per second, by how far ahead of the
// rider the enemy is: far (over 90 units), normal, and close (under 20).
struct EnemySettings {
    float minSpeed = 0;
    float defaultSpeed = 0;
    float maxSpeed = 0;
    float boostTime = 0;                // seconds of boost once the rider gets past
    float timeBetweenThrowingBombs = 0; // seconds of waiting before each volley
    float timeBetweenBombsSpawn = 0;    // seconds between the bombs of a volley
    float horizontalSpeed = 0;          // share of the gap to its lane closed each frame
    float rotationSpeed = 0;            // turning rate, times the frame time
};

// The designer values of one level scene.
struct LevelSettings {
    int level = 0;   // 1..12, the scene "Level<level>"
    int enemies = 0; // enemies to beat, one after another
    bool bombs = false;
    std::vector<std::string> chunkKinds; // names into LevelData::chunkKinds()
    int minCarsOnSpline = 0;             // least cars per chunk
    int maxCarsOnSpline = 0;             // one more than the most cars per chunk
    float maxSpeed = 0;                  // rider follow speed while held, units per second
    float minSpeed = 0;                  // rider follow speed while released
    float carSpeed = 0;                  // traffic follow speed
    EnemySettings enemy;
    LevelColors theme;
};

// The designer values of the twelve levels, read from assets/levels.json and checked whole before any level is
// built. A bad file gives one message naming the file, the level (or chunk kind) and the field.
class LevelData {
public:
    static constexpr int kFormat = 1;
    static constexpr const char* kFileName = "levels.json";
    // A chunk must take the rider more than one second (the hand-over needs it), even at the win coast of 50
    // units a second. Only two chunks are laid at a time, so the one ahead of the rider must also reach past the
    // end of the fog on its own (tuning.json's fog end): the end of the road then stays out of sight.
    static constexpr float kMinChunkLength = 60.0f;
    static constexpr float kMaxChunkLength = GameTuning::kFarthestFog;
    static constexpr float kMaxRiderSpeed = 45.0f;
    static constexpr float kMaxHillSlope = 0.4f; // steepest rise per unit along the road
    static constexpr int kMaxCarsOnSpline = 30;

    // A larger file is not a level file (the shipped one is a few kilobytes).
    static constexpr size_t kMaxFileBytes = 1024 * 1024;

    // `fileName` only names the source in messages. The text must be JSON without NUL bytes or repeated keys;
    // every number is checked as the type the game keeps it in (a speed of 1e-50 is 0 as a float, and refused).
    // The levels are played with `tuning`, which the data keeps.
    static std::optional<LevelData> Parse(std::string_view text, const std::string& fileName, const GameTuning& tuning,
                                          std::string* error);
    static std::optional<LevelData> Load(const std::filesystem::path& file, const GameTuning& tuning,
                                         std::string* error);

    // Where the game looks for its level file, in order: assets/levels.json beside the program, then the one in
    // the source tree the program was built from.
    static std::vector<std::filesystem::path> GameFileCandidates();
    // The first candidate that exists is the one used; if it is not a readable regular file (a directory, a
    // dangling link) that is an error naming it, and the later candidates are not tried.
    static std::optional<std::filesystem::path> Locate(const std::vector<std::filesystem::path>& candidates,
                                                       std::string* error);
    static std::optional<std::filesystem::path> Locate(std::string* error);
    // The game's tuning file and then its level file, each found as above.
    static std::optional<LevelData> LoadGameFile(std::string* error);

    const std::string& fileName() const { return _fileName; }
    const GameTuning& tuning() const { return _tuning; }
    const std::vector<ChunkKind>& chunkKinds() const { return _chunkKinds; }
    const std::vector<LevelSettings>& levels() const { return _levels; }
    // Level `number`, 1-based; the number must be one of the file's.
    const LevelSettings& level(int number) const;
    // Null for a name the file does not define.
    const ChunkKind* chunkKind(std::string_view name) const;

private:
    std::string _fileName;
    GameTuning _tuning;
    std::vector<ChunkKind> _chunkKinds;
    std::vector<LevelSettings> _levels;
};

} // namespace lr

#pragma once

namespace lr {

class ChunkGenerator;
class GameTuning;
class LevelData;
class World;
struct LevelSettings;

// Builds the level scene "Level<number>" from the level data: the road and its templates, the rider and the main
// camera, the traffic marker, the level run controller, the screens, the enemy spawner with the level's enemy
// templates, the ad manager, and the settings and vibration managers, with every designer value set.
class LevelScene {
public:
    static void Build(World& world, const LevelData& data, int number);

    // The sky and the fog of `level`.
    static void BuildTheme(World& world, const GameTuning& tuning, const LevelSettings& level);
    // The chunk road of `level`: one chunk template per chunk kind of the level, all sharing the level's cars.
    static ChunkGenerator* BuildRoad(World& world, const LevelData& data, const LevelSettings& level);
};

} // namespace lr

#pragma once

namespace lr {

class LevelData;
class World;

// Builds the level scene "Level<number>" from the level data: the road and its templates, the rider and the main
// camera, the traffic marker, the level run controller, the screens, the enemy spawner with the level's enemy
// templates, the ad manager, and the settings and vibration managers, with every designer value set.
class LevelScene {
public:
    static void Build(World& world, const LevelData& data, int number);
};

} // namespace lr

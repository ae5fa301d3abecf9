#pragma once

#include "scenes/LevelData.h"

#include <vector>

namespace lr {

class GameObject;
class World;

// The traffic of a level: a few car templates in distinct colours. Each is a root that rides a chunk path (its
// spline follower and SpawnedCar) with the body below it (GameModel: box collider, kinematic rigid body, mesh,
// drop shadow and the CarCollision that knocks it out when something hits it).
class CarTemplates {
public:
    static std::vector<GameObject*> Make(World& world, const GameTuning& tuning, const LevelSettings& level);
};

} // namespace lr

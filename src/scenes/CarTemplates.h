#pragma once

#include "scenes/LevelData.h"

#include <vector>

namespace lr {

class GameObject;
class World;

// The traffic of a level: five kinds of car, each in its own colour (a saloon, a hatchback, an estate with a spare
// wheel, a van and a pickup), with cabins and windows, lamps and wheels that roll. Each is a root that rides a
// chunk path (its spline follower and SpawnedCar) with the body below it (GameModel: box collider, kinematic rigid
// body, the model, the wheels, a drop shadow and the CarCollision that knocks it out when something hits it).
class CarTemplates {
public:
    static std::vector<GameObject*> Make(World& world, const GameTuning& tuning, const LevelSettings& level);
};

} // namespace lr

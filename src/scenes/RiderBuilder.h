#pragma once

#include "scenes/LevelData.h"

#include <vector>

namespace lr {

class Camera;
class GameObject;
class LaneRunner;
class SplineFollower;
class SpriteRenderer;
class World;

// What the level scene wires to the rider.
struct RiderRig {
    GameObject* root = nullptr;
    LaneRunner* runner = nullptr;
    SplineFollower* follower = nullptr;
    Camera* camera = nullptr;
    GameObject* worldHearts = nullptr; // the heart row over the rider, hidden
    std::vector<SpriteRenderer*> worldHeartSprites;
};

// The player's bike and rider, tagged "Player": the rider controller and its spline follower (which leaves world
// x to the controller), a capsule collider on a kinematic rigid body, the shield sphere, the effects, the sounds,
// the animator, the motorbike and its rider (RiderModel), the world heart row and the main camera behind it.
class RiderBuilder {
public:
    static RiderRig Build(World& world, const GameTuning& tuning, const LevelSettings& level);
};

} // namespace lr

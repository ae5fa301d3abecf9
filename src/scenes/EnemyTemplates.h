#pragma once

#include "scenes/LevelData.h"

#include <vector>

namespace lr {

class GameObject;
class World;

// The level's enemy templates, switched off until the enemy spawner copies one: each a hostile vehicle of its own
// look with the spline follower and the enemy on its root, its death sound, a rigid body held still by its
// constraints until it dies, the marker sprite over it, the damage zone trigger round and behind it, the point
// its bombs drop from, and the bomb and explosion templates it uses. The level's enemy values are set on each.
class EnemyTemplates {
public:
    static std::vector<GameObject*> Make(World& world, const GameTuning& game, const LevelSettings& level);
    // One bomb: a black shell with a burning fuse, a sphere collider that makes contacts, a rigid body, its blast
    // sound and the explosion it leaves.
    static GameObject* MakeBomb(World& world, const GameTuning::Enemies& tuning);
};

} // namespace lr

#pragma once

#include "scenes/LevelData.h"

#include <glm/glm.hpp>

namespace lr {

class GameObject;
class SplinePath;
class World;

// The pickups of the road, built into the chunk templates so that every copy of a chunk rolls its own: coins
// (a spinning gold coin that glints) and heals (a plump heart turning in a soft glow).
class PickupBuilder {
public:
    // One coin standing across the road at `position` in `parent`'s space.
    static GameObject* Coin(World& world, GameObject& parent, glm::vec3 position, int spawnChance);
    // One heal at `position` in `parent`'s space; its heart shows once it has started and is there.
    static GameObject* Heal(World& world, GameObject& parent, glm::vec3 position, int spawnChance);

    // The pickups of one chunk template, under a "Pickups" child of `chunk`, along `path` (the chunk's path,
    // which sits at the chunk's origin): lines and arcs of coins along the lanes and between them, and now and
    // then a heal where it is hard to reach, as `tuning` has them. Drawn from the game's seeded generator when
    // the template is made.
    static void Layout(World& world, const GameTuning::Pickups& tuning, GameObject& chunk, const SplinePath& path);
};

} // namespace lr

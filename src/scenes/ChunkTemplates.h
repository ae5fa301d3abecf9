#pragma once

#include "scenes/LevelData.h"

#include <glm/glm.hpp>
#include <vector>

namespace lr {

class GameObject;
class World;

// The road pieces of a level. A chunk template is a root at the chunk's start with one direct child, "Path",
// which carries the chunk's spline path (along +z, hills in y), its traffic spawner (switched off until the
// chunk generator lays the chunk), the road mesh and the road's mesh collider; "Scenery" beside it holds trees
// and "Pickups" the chunk's coins and heals.
class ChunkTemplates {
public:
    static GameObject* Make(World& world, const GameTuning& tuning, const ChunkKind& kind, const LevelSettings& level,
                            const std::vector<GameObject*>& cars);
    // The control points of a kind's path: level at both ends, with `hills` smooth humps between.
    static std::vector<glm::vec3> PathPoints(const ChunkKind& kind);
};

} // namespace lr

#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <vector>

namespace lr {

class SplinePath;

// Lays the road: chunks copied from templates, end to end along +z. The first two are laid when the level scene
// is created; each hand-over adds one at the far end and removes the oldest one game second later.
class ChunkGenerator : public Behaviour {
public:
    std::vector<Ref<GameObject>> chunks;         // chunk templates to choose from; at least one
    std::vector<Ref<SplinePath>> chunkComputers; // the path of each live chunk, in road order, oldest first
    glm::vec3 spawnPos{0.0f};                    // where the origin of the next chunk goes

    void SpawnChunk(int chunkIndex, bool despawnOld, bool spawnCars, bool firstChunk);

protected:
    void OnCreate() override; // lays the first two chunks before any scene-start step

private:
    Routine DespawnOldChunk();
};

} // namespace lr

#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <initializer_list>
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

    // --- The laid road as a whole, for the camera and the run summary ----------------------------------------
    // The road runs along +z, so a world point stands over the road where the road's z is its own.
    //
    // The road's point `distance` world units along it (back when negative) from where `from` stands over it,
    // across chunks, kept within the laid road; `from` itself when no road is laid.
    glm::vec3 PointAlongRoad(glm::vec3 from, double distance) const;
    // Points at several distances from one place, which is looked up once.
    std::vector<glm::vec3> PointsAlongRoad(glm::vec3 from, std::initializer_list<double> distances) const;
    // World units along the road from where `from` stands over it to the far end of the laid road: past the
    // road's end this is negative, and before its start it counts the way to the start too. 0 when no road is
    // laid.
    double RoadAhead(glm::vec3 from) const;

protected:
    void OnCreate() override; // lays the first two chunks before any scene-start step

private:
    // Where a z lies along the live paths: on `path` (an index into them), `distance` world units from its start;
    // before the first path's start the distance is negative, past the last one's end it is beyond its length.
    struct RoadPlace {
        size_t path = 0;
        double distance = 0.0;
    };
    std::vector<const SplinePath*> LivePaths() const;
    static RoadPlace Locate(const std::vector<const SplinePath*>& paths, float z);

    Routine DespawnOldChunk();
};

} // namespace lr

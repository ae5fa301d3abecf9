#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <array>
#include <vector>

namespace lr {

class SplinePath;

// The traffic of one chunk: switched on by the chunk generator right after the chunk is laid, it fills the chunk
// with cars in five lanes, three of them driving against the road.
class CarSplineSpawner : public Behaviour {
public:
    std::vector<Ref<GameObject>> carsToSpawn;                                // car templates; at least one
    std::array<float, 5> carSpawnOffsets{15.15f, 6.5f, -2.0f, 11.0f, 20.0f}; // the first three drive backward
    int minCarsOnSpline = 0;
    int maxCarsOnSpline = 0;     // one more than the greatest number of cars
    bool spawnCarsOnEnd = false; // the level's first chunk: cars start in its second half
    Ref<SplinePath> comp;        // the chunk's path

    // The first three offsets are the lanes that drive against the road.
    bool IsBackwardLane(float offset) const;

protected:
    void OnSceneStart() override;

private:
    void SpawnCar(bool firstChunk);
};

} // namespace lr

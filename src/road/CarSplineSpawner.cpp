/*
 * Fills one chunk's path with cars when the scene starts. It draws a number of cars, and for each
 * one a template, a lane and a starting fraction of the path, all from the world's random
 * generator. A missing template or one without a follower costs its car and is not drawn again, so
 * fewer cars than the number drawn may appear.
 */
#include "road/CarSplineSpawner.h"

#include "platform/core/World.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "road/SpawnedCar.h"

#include <string>

namespace lr {

void CarSplineSpawner::OnSceneStart() {
    comp = gameObject().GetComponentInParent<SplinePath>();
    if (!comp) {
        Report("no spline path on it or above it; no cars");
        return;
    }
    if (carsToSpawn.empty()) {
        Report("no car templates; no cars");
        return;
    }
    // The upper bound is excluded: 2 and 5 give two, three or four cars.
    const int count = world().random().Range(minCarsOnSpline, maxCarsOnSpline);
    for (int i = 0; i < count; ++i)
        SpawnCar(spawnCarsOnEnd);
}

bool CarSplineSpawner::IsBackwardLane(float offset) const {
    // Exact comparison works because the offset passed in is copied from this same array.
    return offset == carSpawnOffsets[0] || offset == carSpawnOffsets[1] || offset == carSpawnOffsets[2];
}

void CarSplineSpawner::SpawnCar(bool firstChunk) {
    Random& random = world().random();
    const int index = random.Range(0, static_cast<int>(carsToSpawn.size()));
    const GameObject* carTemplate = carsToSpawn[index].get();
    if (!carTemplate) {
        Report("car template " + std::to_string(index) + " is missing; car skipped");
        return;
    }

    GameObject* car = world().Instantiate(*carTemplate, &transform());
    car->SetActive(true);
    auto* follower = car->GetComponentInChildren<SplineFollower>();
    if (!follower) {
        Report("car " + carTemplate->name() + " has no spline follower; car removed");
        world().Destroy(car);
        return;
    }
    follower->spline = comp.get();

    const float offset = carSpawnOffsets[random.Range(0, static_cast<int>(carSpawnOffsets.size()))];
    if (auto* spawned = car->GetComponentInChildren<SpawnedCar>())
        spawned->SetHorizontalOffset(offset);
    if (IsBackwardLane(offset))
        follower->direction = SplineFollower::Direction::Backward;

    // Read back from the follower because only a backward lane writes the direction; in the other
    // lanes the template's own setting stands.
    const bool forward = follower->direction == SplineFollower::Direction::Forward;
    // On the level's first chunk the cars start in its second half, clear of the rider at the start.
    const float start = !firstChunk ? random.Range(0.01f, 0.75f)
                        : forward   ? random.Range(0.5f, 0.7f)
                                    : random.Range(0.5f, 0.8f);
    follower->startPosition = start;
    follower->Restart(start);
}

} // namespace lr

#pragma once

// The game's road pieces for tests: chunk and car templates made by the game's own builders from level values the
// test chooses, and a chunk generator that lays its first two chunks when it is switched on.

#include "platform/PlatformServices.h"
#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "road/CarSplineSpawner.h"
#include "road/ChunkGenerator.h"
#include "road/SpawnedCar.h"
#include "scenes/CarTemplates.h"
#include "scenes/ChunkTemplates.h"
#include "scenes/LevelData.h"
#include "support/ShippedTuning.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace lr::test {

struct RoadFixture {
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    World world;

    explicit RoadFixture(uint64_t seed = 7) : world(seed) {
        RegisterPlatformServices(world);
        world.log().AddSink(log);
    }

    // The traffic values of a level: `minCars` to `maxCars` - 1 cars a chunk, riding at `carSpeed`.
    static LevelSettings Traffic(int minCars, int maxCars, float carSpeed = 8.0f) {
        LevelSettings level;
        level.level = 1;
        level.minCarsOnSpline = minCars;
        level.maxCarsOnSpline = maxCars;
        level.carSpeed = carSpeed;
        return level;
    }

    // The game's car templates for `level`.
    std::vector<GameObject*> Cars(const LevelSettings& level) {
        return CarTemplates::Make(world, ShippedTuning(), level);
    }

    // A flat chunk `length` long along +z, with the traffic of `level` (none without `cars`).
    GameObject* Chunk(float length, const LevelSettings& level = Traffic(0, 0),
                      const std::vector<GameObject*>& cars = {}) {
        ChunkKind kind{"Flat" + std::to_string(static_cast<int>(length * 10)), length, 0, 0.0f};
        return ChunkTemplates::Make(world, ShippedTuning(), kind, level, cars);
    }

    // The generator's object is switched on last, as a scene does, so that its chunks are set when it lays the
    // first two.
    ChunkGenerator* MakeGenerator(std::vector<GameObject*> chunkTemplates, glm::vec3 position = glm::vec3(0.0f),
                                  glm::vec3 eulerAngles = glm::vec3(0.0f)) {
        GameObject* object = world.CreateObject("ChunkGenerator");
        object->SetActive(false);
        object->transform().SetPosition(position);
        object->transform().SetEulerAngles(eulerAngles);
        auto* generator = object->AddComponent<ChunkGenerator>();
        for (GameObject* chunk : chunkTemplates)
            generator->chunks.emplace_back(chunk);
        object->SetActive(true);
        return generator;
    }

    static GameObject* ChunkOf(const Ref<SplinePath>& path) { return &path->transform().parent()->gameObject(); }

    static std::vector<SpawnedCar*> CarsOf(const Ref<SplinePath>& path) {
        return ChunkOf(path)->GetComponentsInChildren<SpawnedCar>();
    }
    static SplineFollower& FollowerOf(const SpawnedCar& car) {
        return *car.gameObject().GetComponent<SplineFollower>();
    }
};

} // namespace lr::test

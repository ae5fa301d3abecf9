#pragma once

#include "platform/PlatformServices.h"
#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"
#include "platform/physics/MeshCollider.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "road/CarSplineSpawner.h"
#include "road/ChunkGenerator.h"
#include "road/SpawnedCar.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace lr {

// A small level road for tests: car and chunk templates made like the scene data makes them, and a chunk
// generator that lays its first two chunks when it is switched on.
struct RoadScene {
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    World world;

    explicit RoadScene(uint64_t seed = 7) : world(seed) {
        RegisterPlatformServices(world);
        world.log().AddSink(log);
    }

    // A car as the scene data has it: switched off, the follower and SpawnedCar on the root, the model below.
    GameObject* MakeCarTemplate(SplineFollower::Direction direction = SplineFollower::Direction::Forward,
                                float followSpeed = 0.0f) {
        GameObject* car = world.CreateTemplate("Car");
        car->SetActive(false);
        auto* follower = car->AddComponent<SplineFollower>();
        follower->direction = direction;
        follower->followSpeed = followSpeed;
        GameObject* model = world.CreateObject("Model", &car->transform());
        model->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        car->AddComponent<SpawnedCar>()->GameModel = model;
        return car;
    }

    // A straight chunk `length` long along +z: a path with the traffic spawner (switched off) beside it, and a
    // road mesh that gives the length.
    GameObject* MakeChunkTemplate(const std::string& name, float length, int minCars = 0, int maxCars = 0,
                                  GameObject* carTemplate = nullptr) {
        GameObject* chunk = world.CreateTemplate(name);
        GameObject* path = world.CreateObject("Path", &chunk->transform());
        path->AddComponent<SplinePath>(std::vector<glm::vec3>{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, length}});
        auto* spawner = path->AddComponent<CarSplineSpawner>();
        spawner->minCarsOnSpline = minCars;
        spawner->maxCarsOnSpline = maxCars;
        if (carTemplate)
            spawner->carsToSpawn.emplace_back(carTemplate);
        spawner->SetEnabled(false);
        GameObject* road = world.CreateObject("Road", &chunk->transform());
        road->AddComponent<MeshCollider>(
            std::vector<glm::vec3>{
                {-12.0f, 0.0f, 0.0f}, {22.0f, 0.0f, 0.0f}, {22.0f, 0.0f, length}, {-12.0f, 0.0f, length}},
            std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
        return chunk;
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
};

} // namespace lr

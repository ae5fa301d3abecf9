#pragma once

// A level of the game with its road cleared for one test: no traffic, no enemy and no pickups of its own, so that
// a test puts exactly the car, coin or heal it needs in the rider's way, made by the game's own builders.

#include "enemy/EnemySpawner.h"
#include "platform/spline/SplinePath.h"
#include "player/Coin.h"
#include "player/Heal.h"
#include "road/CarCollision.h"
#include "road/CarSplineSpawner.h"
#include "road/SpawnedCar.h"
#include "scenes/PickupBuilder.h"
#include "support/LevelFixture.h"

#include <functional>
#include <utility>

namespace lr::test {

// Sets the chance of every pickup the level's chunk templates carry (lookups do not see templates, so through the
// chunk generator's list).
inline void SetPickupChances(World& world, int coinChance, int healChance) {
    for (const Ref<GameObject>& chunk : world.FindFirst<ChunkGenerator>(true)->chunks) {
        for (Coin* coin : chunk->GetComponentsInChildren<Coin>(true))
            coin->spawnChance = coinChance;
        for (Heal* heal : chunk->GetComponentsInChildren<Heal>(true))
            heal->spawnChance = healChance;
    }
}

// No traffic, no enemy, and every pickup of the chunks rolls itself away; `more` changes the scene further.
inline LevelOptions QuietRoad(std::function<void(World&)> more = {}) {
    LevelOptions options = LevelOptions::WithoutTraffic();
    options.scene = [more = std::move(more)](World& world) {
        world.FindFirst<EnemySpawner>(true)->enemyPrefabs.clear();
        SetPickupChances(world, -1, -1);
        if (more)
            more(world);
    };
    return options;
}

class RideFixture : public LevelFixture {
public:
    explicit RideFixture(LevelOptions options = QuietRoad()) : LevelFixture(std::move(options)) { OpenLevel(1); }

    // The start control, then a press (held) or none (released, the shield out).
    void StartRiding(bool held) {
        Start();
        if (held)
            Press(270.0f);
    }

    SplinePath& firstPath() { return *road().chunkComputers[0]; }
    // How far along the first chunk's path `ride` is.
    double DistanceOf(const SplineFollower& ride) { return firstPath().DistanceAtPercent(ride.percent()); }
    // The road point `ahead` units along the first chunk's path from the rider, at world x `x`.
    glm::vec3 RoadAhead(float x, float ahead) {
        SplinePath& path = firstPath();
        glm::vec3 point = path.EvaluatePosition(path.PercentAtDistance(DistanceOf(follower()) + ahead));
        point.x = x;
        return point;
    }

    // A car of the level's first template standing still `distance` units along the first chunk's path, with its
    // body at world x `x`: placed as the traffic spawner places its cars.
    CarCollision& PlaceCar(float x, double distance) {
        auto* spawner = firstPath().gameObject().GetComponent<CarSplineSpawner>();
        GameObject* car = world.Instantiate(*spawner->carsToSpawn[0], &spawner->transform());
        car->SetActive(true);
        auto* carFollower = car->GetComponent<SplineFollower>();
        carFollower->spline = &firstPath();
        carFollower->followSpeed = 0.0f;
        car->GetComponent<SpawnedCar>()->SetHorizontalOffset(x - car->transform().position().x);
        const double start = firstPath().PercentAtDistance(distance);
        carFollower->startPosition = start;
        carFollower->Restart(start);
        return *car->GetComponentInChildren<CarCollision>();
    }
    // A standing car `ahead` units in front of the rider, in the rider's way.
    CarCollision& CarAhead(float ahead) { return PlaceCar(x(), DistanceOf(follower()) + ahead); }

    // A coin or a heal that stays (chance 100) on the road `ahead` units in front of the rider, at world x `x`,
    // under the first chunk's pickups.
    Coin& PlaceCoin(float x, float ahead) {
        return *PickupBuilder::Coin(world, Pickups(), Local(RoadAhead(x, ahead)), 100)->GetComponent<Coin>();
    }
    Heal& PlaceHeal(float x, float ahead) {
        return *PickupBuilder::Heal(world, Pickups(), Local(RoadAhead(x, ahead)), 100)->GetComponent<Heal>();
    }

    // Runs frames until `done` holds, at most `maxFrames`; false when it never did.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            world.Frame();
        return done();
    }

private:
    Transform& chunk() { return *firstPath().transform().parent(); }
    GameObject& Pickups() { return chunk().Find("Pickups")->gameObject(); }
    glm::vec3 Local(glm::vec3 point) { return chunk().InverseTransformPoint(point); }
};

} // namespace lr::test

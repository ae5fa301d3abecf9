#include "enemy/EnemySpawner.h"

#include "enemy/Enemy.h"
#include "level/GameController.h"
#include "platform/core/World.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "player/LaneRunner.h"
#include "road/ChunkGenerator.h"

namespace lr {

void EnemySpawner::OnSceneStart() {
    laneRunner = world().FindFirst<LaneRunner>();
}

void EnemySpawner::OnStartGame() {
    SpawnEnemy(shouldEnemySpawnBombs);
}

void EnemySpawner::SpawnEnemy(bool bombs) {
    if (enemyPrefabs.empty()) {
        Report("enemyPrefabs is empty; no enemy is spawned");
        return;
    }
    const int pick = world().random().Range(0, static_cast<int>(enemyPrefabs.size()));
    GameObject* prefab = enemyPrefabs[static_cast<size_t>(pick)].get();
    if (!prefab) {
        Report("enemy template " + std::to_string(pick) + " is gone; no enemy is spawned");
        return;
    }
    GameObject* copy = world().Instantiate(*prefab, prefab->transform().position(), prefab->transform().rotation());
    currentEnemy = copy;
    // Before the enemy's start step, which reads it.
    if (bombs) {
        if (auto* enemy = copy->GetComponentInChildren<Enemy>(true))
            enemy->spawnBombs = true;
    }
    world().log().Write("Spawn new enemy " + copy->name());
    copy->SetActive(true);

    auto* ride = copy->GetComponent<SplineFollower>();
    auto* road = world().Singleton<ChunkGenerator>();
    if (!ride || !road || road->chunkComputers.empty()) {
        Report(!ride ? "the enemy " + copy->name() + " has no spline follower on its root; it is not placed"
                     : "no road path to place the enemy on");
        return;
    }
    ride->spline = road->chunkComputers[0];

    // The rider is taken to be on the first path, which holds except in the second after a hand-over.
    if (!laneRunner)
        laneRunner = world().FindFirst<LaneRunner>();
    SplineFollower* riderRide = laneRunner ? laneRunner->gameObject().GetComponentInParent<SplineFollower>() : nullptr;
    double p = (riderRide ? riderRide->percent() : 0.0) + kPlacementAhead;
    if (p > 1.0) {
        if (road->chunkComputers.size() >= 2) {
            ride->spline = road->chunkComputers[1];
        } else {
            Report("no second road path; the enemy starts on the first");
        }
        p -= 1.0;
    }
    ride->startPosition = p;
    ride->Restart();
}

void EnemySpawner::OnEnemyDestroy() {
    const int before = enemiesOnLevel;
    enemiesOnLevel = before - 1;
    if (before != 1) {
        SpawnEnemy(shouldEnemySpawnBombs);
        return;
    }
    auto* controller = world().Singleton<GameController>();
    if (!controller) {
        Report("no level run controller in the scene; the level cannot be won");
        return;
    }
    controller->isGameStarted = false;
    // Runs on the spawner, for as long as the spawner's object is active.
    StartRoutine(controller->WinPlayer());
}

} // namespace lr

#include "enemy/EnemySpawner.h"

#include "enemy/Enemy.h"
#include "level/GameController.h"
#include "platform/core/World.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "player/LaneRunner.h"
#include "road/ChunkGenerator.h"

#include <algorithm>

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
    // Half a path ahead on the path the rider rides. That is the first one laid, except in the second after a
    // hand-over, while the path just left is still there: an enemy put on that one would start behind the rider,
    // on a path about to be taken away, and could never be caught.
    if (!laneRunner)
        laneRunner = world().FindFirst<LaneRunner>();
    SplineFollower* riderRide = laneRunner ? laneRunner->gameObject().GetComponentInParent<SplineFollower>() : nullptr;
    const std::vector<Ref<SplinePath>>& paths = road->chunkComputers;
    size_t own = 0;
    if (riderRide) {
        auto riding = std::find_if(paths.begin(), paths.end(),
                                   [&](const Ref<SplinePath>& path) { return path.get() == riderRide->spline.get(); });
        own = riding != paths.end() ? size_t(riding - paths.begin()) : 0;
    }
    ride->spline = paths[own];
    double p = (riderRide ? riderRide->percent() : 0.0) + kPlacementAhead;
    if (p > 1.0) {
        if (own + 1 < paths.size()) {
            ride->spline = paths[own + 1];
        } else {
            Report("no road path after the rider's; the enemy starts on the rider's");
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

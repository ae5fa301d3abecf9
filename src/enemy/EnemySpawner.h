#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace lr {

class LaneRunner;

// Brings the level's enemies one at a time: the first when the game starts, half a road path ahead of the rider,
// and the next each time one dies. The death of the last one ends the level run with the win. One per level
// scene; others reach it as the scene singleton.
class EnemySpawner : public Behaviour {
public:
    static constexpr double kPlacementAhead = 0.5; // road paths ahead of the rider where a new enemy starts

    int enemiesOnLevel = 0;                    // enemies still to beat; counts down at each death
    Ref<GameObject> currentEnemy;              // root of the live enemy
    std::vector<Ref<GameObject>> enemyPrefabs; // enemy templates to choose from; at least one
    bool shouldEnemySpawnBombs = false;        // this level's enemies throw bombs
    Ref<LaneRunner> laneRunner;

    // Copies a random template onto the road ahead of the rider.
    void SpawnEnemy(bool bombs);
    // For a control or an event: spawns as the game start does.
    void OnStartGame();
    // Called at the end of an enemy's death: the next enemy, or the win after the last.
    void OnEnemyDestroy();

protected:
    void OnSceneStart() override;
};

} // namespace lr

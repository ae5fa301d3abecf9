#pragma once

#include "runner/Spawner.h"

namespace lr::Runner {

// Spawns at its own position at random intervals of game time. An interval that ends while the spawner may not
// spawn (the game not in progress) is skipped, not saved up.
class TimedSpawner : public Spawner {
public:
    float MinimumSpawnTime = 1; // game seconds between spawns, drawn anew each time
    float MaximumSpawnTime = 2;

protected:
    void OnSceneStart() override;
    void OnFrame() override;

private:
    void ScheduleNext();

    double _nextSpawnTime = 0; // game seconds
};

} // namespace lr::Runner

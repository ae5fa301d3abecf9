/*
 * Makes one spawn attempt once the game clock reaches _nextSpawnTime, then draws the next interval
 * from that moment, so a long frame brings no burst.
 */
#include "runner/TimedSpawner.h"

#include "platform/core/World.h"

namespace lr::Runner {

void TimedSpawner::ScheduleNext() {
    _nextSpawnTime = world().clock().time() + world().random().Range(MinimumSpawnTime, MaximumSpawnTime);
}

void TimedSpawner::OnSceneStart() {
    ScheduleNext();
}

void TimedSpawner::OnFrame() {
    if (world().clock().time() < _nextSpawnTime)
        return;
    SpawnOrStop(transform().position());
    ScheduleNext();
}

} // namespace lr::Runner

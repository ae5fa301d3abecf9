/*
 * Each frame measures how far the last spawned object has moved off, and spawns again once the gap
 * drawn for it is reached.
 */
#include "runner/DistanceSpawner.h"

#include "platform/core/World.h"

#include <glm/glm.hpp>

namespace lr::Runner {

void DistanceSpawner::OnFrame() {
    const glm::vec3 here = transform().position();
    if (const GameObject* last = _lastSpawned.get(); last && last->activeInHierarchy()) {
        if (glm::distance(last->transform().position(), here) < _nextGap)
            return;
    }
    // When nothing is spawned, the old object and gap stay in force.
    if (GameObject* spawned = SpawnOrStop(here)) {
        _lastSpawned = spawned;
        _nextGap = world().random().Range(MinimumGap, MaximumGap);
    }
}

} // namespace lr::Runner

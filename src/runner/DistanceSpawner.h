#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "runner/Spawner.h"

namespace lr::Runner {

// Spawns at its own position whenever the object it placed last has moved a gap away (or is back in its pool),
// so that moving objects follow one another at random gaps whatever the level speed.
class DistanceSpawner : public Spawner {
public:
    float MinimumGap = 10; // world units between one object and the next, drawn anew after each spawn
    float MaximumGap = 20;

protected:
    void OnFrame() override;

private:
    Ref<GameObject> _lastSpawned;
    float _nextGap = 0;
};

} // namespace lr::Runner

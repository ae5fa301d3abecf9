#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <stdexcept>

namespace lr {
class ObjectPool;
}

namespace lr::Runner {

// Spawn failed because the pool hands out objects that are not PoolableObjects: the scene data is wrong.
class SpawnError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of the spawners: takes objects from the ObjectPool on its own object and places them with a random size
// and rotation. The derived spawners decide when and where.
class Spawner : public Behaviour {
public:
    glm::vec3 MinimumSize{1.0f};     // lower bounds of the random scale
    glm::vec3 MaximumSize{1.0f};     // upper bounds of the random scale
    bool PreserveRatio = false;      // one random factor (from the x bounds) on all three axes
    glm::vec3 MinimumRotation{0.0f}; // lower bounds of the random Euler angles, degrees
    glm::vec3 MaximumRotation{0.0f}; // upper bounds of the random Euler angles, degrees
    bool Spawning = true;
    bool OnlySpawnWhileGameInProgress = true;
    float InitialDelay = 0; // game seconds from the spawner's creation before it spawns

    // Takes an object from the pool, scales it, places it at `spawnPosition`, turns it and switches it on; with
    // `triggerObjectActivation` it also raises the object's spawn-complete notification and reactivates its direct
    // children that carry a ReactivateOnSpawn. Returns the object, or null when the spawner may not spawn now or
    // the pool has nothing to give. Throws SpawnError when the object is not a PoolableObject; it is then left
    // switched off.
    virtual GameObject* Spawn(glm::vec3 spawnPosition, bool triggerObjectActivation = true);

protected:
    void OnCreate() override;

    // Spawn for the derived spawners: a SpawnError is logged once and switches spawning off, so that bad scene
    // data gives one clear line instead of one every frame.
    GameObject* SpawnOrStop(glm::vec3 spawnPosition, bool triggerObjectActivation = true);

    Ref<ObjectPool> _objectPooler;
    float _startTime = 0; // game seconds
};

} // namespace lr::Runner

/*
 * Turns one pooled object per call into a placed, active one. OnCreate has to run first: it finds
 * the pool and takes the time from which InitialDelay counts. SpawnOrStop wraps Spawn and answers
 * a SpawnError by clearing Spawning, after which Spawn returns null until something sets it again.
 */
#include "runner/Spawner.h"

#include "platform/core/World.h"
#include "platform/framework/GameManager.h"
#include "platform/framework/ObjectPool.h"
#include "platform/framework/PoolableObject.h"
#include "runner/ReactivateOnSpawn.h"

#include <vector>

namespace lr::Runner {

void Spawner::OnCreate() {
    _objectPooler = gameObject().GetComponent<ObjectPool>();
    if (!_objectPooler)
        Report("no object pool on it; nothing is spawned");
    _startTime = static_cast<float>(world().clock().time());
}

GameObject* Spawner::Spawn(glm::vec3 spawnPosition, bool triggerObjectActivation) {
    // These checks come before the pool and the random draws, so a refused call takes no object
    // and uses up no random numbers. A missing GameManager counts as a game not in progress.
    if (OnlySpawnWhileGameInProgress) {
        const GameManager* game = world().Singleton<GameManager>();
        if (!game || game->status() != GameStatus::GameInProgress)
            return nullptr;
    }
    if (static_cast<float>(world().clock().time()) - _startTime < InitialDelay || !Spawning)
        return nullptr;
    ObjectPool* pool = _objectPooler.get();
    GameObject* object = pool ? pool->GetPooledGameObject() : nullptr;
    if (!object)
        return nullptr;

    // The draws come in a fixed order: the size (one factor, or x, y and z), then the rotation's x, y and z.
    Random& random = world().random();
    glm::vec3 scale;
    if (PreserveRatio) {
        // One draw instead of three, so this setting also shifts the random numbers that come
        // after it. A draw of 1.5 gives (1.5, 1.5, 1.5).
        scale = glm::vec3(random.Range(MinimumSize.x, MaximumSize.x));
    } else {
        scale.x = random.Range(MinimumSize.x, MaximumSize.x);
        scale.y = random.Range(MinimumSize.y, MaximumSize.y);
        scale.z = random.Range(MinimumSize.z, MaximumSize.z);
    }
    object->transform().SetLocalScale(scale);

    auto* poolable = object->GetComponent<PoolableObject>();
    if (!poolable)
        throw SpawnError(gameObject().name() +
                         " is trying to spawn objects that don't have a PoolableObject component.");

    object->transform().SetPosition(spawnPosition);
    glm::vec3 angles;
    angles.x = random.Range(MinimumRotation.x, MaximumRotation.x);
    angles.y = random.Range(MinimumRotation.y, MaximumRotation.y);
    angles.z = random.Range(MinimumRotation.z, MaximumRotation.z);
    object->transform().SetEulerAngles(angles);
    // Switched on only after size, place and angles are set, so that it never shows with those of
    // its previous use.
    object->SetActive(true);
    if (!triggerObjectActivation)
        return object;

    poolable->TriggerOnSpawnComplete();
    // Held as a copy, so that a Reactivate that changes the object's children cannot upset the
    // loop.
    const std::vector<Transform*> children = object->transform().children();
    for (Transform* child : children) {
        if (auto* reactivate = child->gameObject().GetComponent<ReactivateOnSpawn>())
            reactivate->Reactivate();
    }
    return object;
}

GameObject* Spawner::SpawnOrStop(glm::vec3 spawnPosition, bool triggerObjectActivation) {
    try {
        return Spawn(spawnPosition, triggerObjectActivation);
    } catch (const SpawnError& error) {
        world().log().Write(std::string(error.what()) + " Spawning is switched off.");
        Spawning = false;
        return nullptr;
    }
}

} // namespace lr::Runner

#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace lr {

class Collider;
class Enemy;

// The enemy's damage zone, on a trigger volume below the enemy. The rider beats the enemy by staying inside it for
// a twentieth of a game second; leaving sooner spares the enemy.
class EnemyDamageCollider : public Behaviour {
public:
    static constexpr float kTargetSeconds = 0.05f; // game seconds inside the zone that destroy the enemy

    bool playerIn = false; // the rider is inside the volume
    Ref<Enemy> enemy;      // the enemy this zone belongs to

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    Routine PlayerIn();
};

} // namespace lr

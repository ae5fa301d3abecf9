/*
 * Entering the trigger starts a named routine that marks the enemy for destruction once its wait
 * is over, and leaving stops that routine by name, so one unbroken stay is needed.
 */
#include "enemy/EnemyDamageCollider.h"

#include "enemy/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace lr {

namespace {
constexpr const char* kPlayerInRoutine = "PlayerIn";
} // namespace

// While playerIn is set, another collider tagged Player entering does not start a second
// countdown.
void EnemyDamageCollider::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player") || playerIn)
        return;
    playerIn = true;
    StartRoutine(kPlayerInRoutine, PlayerIn());
}

void EnemyDamageCollider::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player"))
        return;
    playerIn = false;
    if (enemy)
        enemy->inTarget = false;
    StopRoutine(kPlayerInRoutine);
}

Routine EnemyDamageCollider::PlayerIn() {
    if (enemy)
        enemy->inTarget = true;
    co_await Wait::GameSeconds(kTargetSeconds);
    if (enemy)
        enemy->isDestroyed = true; // the enemy starts dying in its next frame step
}

} // namespace lr

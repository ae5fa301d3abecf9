/*
 * Draws once at the start whether a pickup stays, and when the player or shield touches it
 * restores a heart, plays a sound and removes the object. The health count lives in GameController
 * and the heart pictures in UIManager, so RestoreOneHeart updates both.
 */
#include "player/Heal.h"

#include "level/GameController.h"
#include "level/UIManager.h"
#include "platform/core/World.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "player/LaneRunner.h"
#include "player/SpawnChance.h"

namespace lr {

void Heal::OnSceneStart() {
    if (!SpawnChance::Kept(world().random(), spawnChance)) {
        world().Destroy(&gameObject());
        return;
    }
    if (GameObject* visual = healObject.get())
        visual->SetActive(true);
}

void Heal::OnTriggerEnter(Collider& other) {
    const GameObject& toucher = other.gameObject();
    if (!toucher.CompareTag("Player") && !toucher.CompareTag("Shield"))
        return;
    RestoreOneHeart();
    auto* controller = world().Singleton<GameController>();
    // Played through the rider, not this object, which is deactivated right after.
    if (LaneRunner* rider = controller ? controller->laneRunner.get() : nullptr)
        rider->PlayOneShot(rider->heal);
    // Used up even at full health.
    gameObject().SetActive(false);
    world().Destroy(&gameObject(), kRemoveSeconds);
}

void Heal::RestoreOneHeart() {
    auto* controller = world().Singleton<GameController>();
    if (!controller || controller->currentPlayerHealth >= controller->maxPlayerHealth)
        return;
    world().log().Write("Player healed");
    // The hearts below the health are the ones shown, so this is the first missing one.
    const int heart = controller->currentPlayerHealth;
    TweenSystem& tweens = world().System<TweenSystem>();
    if (auto* screens = world().Singleton<UIManager>()) {
        // With health 2 of 3, heart is 2, the third entry. The bounds check skips the picture when
        // the list is shorter than the health.
        if (heart >= 0 && static_cast<size_t>(heart) < screens->heartImages.size()) {
            if (Image* image = screens->heartImages[heart].get()) {
                image->SetEnabled(true);
                tweens.ScaleTo(image->transform(), 1.0f, kHeartGrowSeconds);
            }
        }
        // Checked separately, as this list may differ in length, and these hearts grow to their
        // own scale.
        if (heart >= 0 && static_cast<size_t>(heart) < screens->worldHeartSprites.size()) {
            if (SpriteRenderer* sprite = screens->worldHeartSprites[heart].get()) {
                sprite->SetEnabled(true);
                tweens.ScaleTo(sprite->transform(), GameController::kWorldHeartScale, kHeartGrowSeconds);
            }
        }
    }
    // Counted even when no picture was found; the check on entry keeps the result within the
    // maximum.
    controller->currentPlayerHealth += 1;
}

} // namespace lr

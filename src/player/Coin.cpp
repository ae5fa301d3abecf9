#include "player/Coin.h"

#include "level/GameController.h"
#include "platform/core/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/EffectEmitter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "player/SpawnChance.h"
#include "settings/VibrationManager.h"

namespace lr {

void Coin::OnSceneStart() {
    src = gameObject().GetComponent<AudioSource>();
    if (!SpawnChance::Kept(world().random(), spawnChance))
        world().Destroy(&gameObject());
}

void Coin::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player"))
        return;
    if (AudioSource* chime = src.get()) {
        chime->pitch = world().random().Range(0.9f, 1.1f);
        chime->Play();
    }
    if (auto* controller = world().Singleton<GameController>())
        controller->coinsCollected += 1;
    if (auto* vibration = world().Singleton<VibrationManager>())
        vibration->VibratePop();
    // Out of sight and out of reach at once, so that it counts once, while its chime rings out.
    world().Destroy(&gameObject(), kRemoveSeconds);
    if (auto* mesh = gameObject().GetComponentInChildren<MeshRenderer>())
        mesh->SetEnabled(false);
    // Its glint is part of its look.
    for (EffectEmitter* glint : gameObject().GetComponentsInChildren<EffectEmitter>())
        glint->Stop();
    if (auto* trigger = gameObject().GetComponent<BoxCollider>())
        trigger->SetEnabled(false);
}

} // namespace lr

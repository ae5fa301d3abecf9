/*
 * Contact drives everything here: touching an object tagged Player or Shield ends in Explode, and
 * other tags leave the bomb as it is. Explode starts the effect and the sound, then switches off
 * the mesh and the collider, while the object itself lives on until its delayed removal.
 */
#include "enemy/Bomb.h"

#include "level/GameController.h"
#include "platform/core/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/LaneRunner.h"
#include "settings/VibrationManager.h"

namespace lr {

void Bomb::OnSceneStart() {
    src = gameObject().GetComponent<AudioSource>();
}

void Bomb::OnContactEnter(const Contact& contact) {
    GameObject* other = contact.otherObject;
    if (!other)
        return;
    auto* vibration = world().Singleton<VibrationManager>();
    if (other->CompareTag("Player")) {
        // The rider as the level run holds it, not the object touched.
        auto* controller = world().Singleton<GameController>();
        if (LaneRunner* rider = controller ? controller->laneRunner.get() : nullptr) {
            // Damage needs both conditions. A protected rider gets a short buzz instead, unless
            // stunned, when nothing is felt; the bomb goes off in every case.
            if (!rider->tempImmortal && rider->IsKillable()) {
                rider->Damage();
            } else if (!rider->isStunned && vibration) {
                vibration->VibratePop();
            }
        }
        Explode();
    }
    if (other->CompareTag("Shield")) {
        if (vibration)
            vibration->VibrateLong();
        Explode();
    }
}

void Bomb::Explode() {
    _exploded = true;
    if (explosionParticle)
        world().Instantiate(*explosionParticle, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The delay keeps the object, and the audio source on it, alive for the sound started below.
    world().Destroy(&gameObject(), kAfterExplosionSeconds);
    if (AudioSource* sound = src.get()) {
        sound->pitch = world().random().Range(0.9f, 1.1f);
        sound->Play();
    }
    // Gone from sight and from play while its sound rings out.
    if (auto* mesh = gameObject().GetComponentInChildren<MeshRenderer>())
        mesh->SetEnabled(false);
    if (auto* sphere = gameObject().GetComponent<SphereCollider>())
        sphere->SetEnabled(false);
    if (auto* body = gameObject().GetComponent<Rigidbody>())
        body->isKinematic = true;
}

} // namespace lr
